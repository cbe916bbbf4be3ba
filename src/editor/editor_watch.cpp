/*
 * Three helpers for a play test, each of which looks up the scene's live level when it needs it
 * and does nothing without one. One feeds a stored solution to the hands on a timer, one handles
 * the way back and searches for hints over several frames, and one writes the step count after the
 * frame's updates.
 */
#include "editor/editor_watch.h"

#include "board/level.h"
#include "editor/editor_scene.h"
#include "engine/input/input_system.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text_label.h"
#include "hands/hand_movement.h"
#include "presentation/step_counter.h"
#include "sim/hint.h"
#include "undo/step_stack.h"

namespace halfway::editor {

namespace {

// Indexed by a solve step's direction, so the order must match the solver's numbering.
constexpr Vec2 kWays[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};

Level* LiveLevel(engine::Scene& scene) {
    const auto levels = scene.FindComponents<Level>();
    return levels.empty() ? nullptr : levels.front();
}

}  // namespace

void SolutionPlayer::Update() {
    const double now = Time().Now();
    // A negative time means the clock has not started; the first update sets it.
    if (nextAt_ < 0.0) nextAt_ = now + kFirstStepAfter;
    if (next_ >= steps.size() || now < nextAt_) return;
    Level* level = LiveLevel(GetScene());
    if (level == nullptr) return;
    // The step is used up here, after the level was found, so a missing level delays the solution
    // without skipping any of it.
    const sim::SolveStep step = steps[next_++];
    HandMovement* hand = step.left ? level->handLeft.Get() : level->handRight.Get();
    if (hand) hand->MoveHand(kWays[step.direction & 3]);
    nextAt_ = now + (step.settles ? kSettleSeconds : kStepSeconds);
}

// Defined here because the header only declares HintSearch, and destroying the unique_ptr needs
// the full type.
EditorReturnKeys::EditorReturnKeys() = default;
EditorReturnKeys::~EditorReturnKeys() = default;

void EditorReturnKeys::AskHint() {
    Level* level = LiveLevel(GetScene());
    const auto& data = context->proof.Level();
    if (level == nullptr || !data) return;
    const StepStack* stack = level->Owner().GetComponent<StepStack>();
    if (stack == nullptr) return;
    // Starts from the newest board on the step stack. Asking again replaces a search still under
    // way.
    hint_ = std::make_unique<sim::HintSearch>(*data, stack->LatestBoard());
    if (engine::TextLabel* l = hintLabel.Get()) l->text = "hint: thinking...";
    hintShownAt_ = Time().Now();
}

void EditorReturnKeys::Update() {
    const engine::InputSystem& in = GetScene().Input();
    if (in.WasPressedThisFrame("<Keyboard>/escape") || in.WasPressedThisFrame("<Gamepad>/select")) {
        OpenEditor(GetScene(), context);
        // The switch waits for the end of the frame, so without this return the hint work below
        // would still run.
        return;
    }
    if (in.WasPressedThisFrame("<Keyboard>/h") || in.WasPressedThisFrame("<Gamepad>/buttonNorth")) AskHint();
    if (hint_ && hint_->Advance(kHintTriesPerFrame)) {
        // `r` refers into the search, so the text must be built before hint_ is reset.
        const sim::HintResult& r = hint_->Result();
        std::string text =
            r.next       ? "hint: " + sim::DescribeStep(*r.next) + " (" + std::to_string(r.stepsLeft) + " steps to go)"
            : r.limitHit ? "hint: too far to see from here; try undo or restart"
                         : "hint: no way on from here; undo or restart";
        if (engine::TextLabel* l = hintLabel.Get()) l->text = std::move(text);
        hint_.reset();
        hintShownAt_ = Time().Now();
    }
    // A finished hint stays for 6 seconds; -1 then marks that nothing is left to clear.
    if (!hint_ && hintShownAt_ >= 0.0 && Time().Now() - hintShownAt_ > 6.0) {
        if (engine::TextLabel* l = hintLabel.Get()) l->text.clear();
        hintShownAt_ = -1.0;
    }
}

void PlayStepCount::LateUpdate() {
    engine::TextLabel* l = label.Get();
    Level* level = LiveLevel(GetScene());
    const StepStack* stack = level ? level->Owner().GetComponent<StepStack>() : nullptr;
    if (!l || !stack) return;
    const int steps = StepCounter::StepsOf(stack->snapshots.size());
    std::string text =
        par ? "steps " + std::to_string(steps) + " / par " + std::to_string(*par) : "steps " + std::to_string(steps);
    if (l->text != text) l->text = std::move(text);
}

}  // namespace halfway::editor
