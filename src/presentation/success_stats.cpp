/*
 * Shows the result of a solve and keeps the stored best up to date. The completion event only
 * raises pending_; the next late update reads the steps, compares them with the store, saves an
 * improvement and writes the line. The line stays until the live level object changes.
 */
#include "presentation/success_stats.h"

#include <fmt/format.h>

#include "board/game_context.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text_label.h"
#include "flow/level_controller.h"
#include "presentation/step_counter.h"
#include "undo/step_stack.h"

namespace halfway {

void SuccessStats::OnEnable() {
    levelComplete_ = engine::Connect<&SuccessStats::OnLevelComplete>(Game(*this).levelController.LevelComplete, this);
}
void SuccessStats::OnDisable() { levelComplete_ = {}; }

// Counted at the end of the frame, once the meeting step has been recorded.
void SuccessStats::OnLevelComplete() { pending_ = true; }

// With 10 steps, par 12 and a new best this gives "10 步 / 标准 12 步   新纪录！"; the best's number is
// left out because it equals the steps.
std::string SuccessStats::Describe(int steps, std::optional<int> par, int best, bool newBest) {
    std::string line = par ? fmt::format("{} 步 / 标准 {} 步", steps, *par) : fmt::format("{} 步", steps);
    line += newBest ? "   新纪录！" : fmt::format("   最佳 {} 步", best);
    return line;
}

void SuccessStats::LateUpdate() {
    engine::TextLabel* text = label.Get();
    const LevelController* f = flow.Get();
    if (text == nullptr || f == nullptr) return;
    const engine::SceneObject* live = f->currentLevelObject.Get();
    // A waiting completion goes first, so its line is not cleared here. The old pointer is only
    // compared, not followed.
    if (live != shownFor_ && !pending_) {
        text->text.clear();  // a new level, or a skipped one
        shownFor_ = live;
    }
    if (!pending_) return;
    pending_ = false;
    // Without this the next update would take the level for a new one and wipe the line.
    shownFor_ = live;
    const StepStack* stack = live ? live->GetComponent<StepStack>() : nullptr;
    if (stack == nullptr) return;
    const int steps = StepCounter::StepsOf(stack->snapshots.size());
    const int index = Game(*this).levelController.currentLevel;
    const bool known = levels && index >= 0 && index < static_cast<int>(levels->size());
    const std::optional<int> par = known ? (*levels)[static_cast<std::size_t>(index)].par : std::nullopt;
    engine::PrefsStore& prefs = GetScene().Prefs();
    const std::optional<int> stored = StoredBest(prefs, index);
    const bool had = stored.has_value();
    const int before = stored.value_or(0);
    // A tie is no new best: with 12 stored, 12 steps save nothing and 11 replace it.
    const bool newBest = !had || steps < before;
    if (newBest) {
        prefs.SetInt(BestMovesKey(index), steps);
        prefs.Save();
    }
    // A first solve is saved but not announced as a record, since there was nothing to beat.
    text->text = Describe(steps, par, newBest ? steps : before, newBest && had);
}

}  // namespace halfway
