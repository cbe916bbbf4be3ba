/*
 * Turns a request for a hint into a search spread over frames. ShowHint starts it from the latest
 * recorded board and remembers a key of that board. Update compares the key each frame, drops the
 * search when it differs, and otherwise advances it by one slice until there is a result to put
 * into words. Interim and final text share one label, and Show sets a timed hide for the final
 * text only.
 */
#include "flow/hint_giver.h"

#include <string>

#include "board/game_context.h"
#include "board/level.h"
#include "common/pref_keys.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text_label.h"
#include "flow/level_controller.h"
#include "sim/hint.h"
#include "undo/step_stack.h"

namespace halfway {

// Defined here, where HintSearch is a complete type, as the unique_ptr needs to delete it.
HintGiver::HintGiver() = default;
HintGiver::~HintGiver() = default;

bool HintGiver::Available() const {
    const LevelController* f = flow.Get();
    return f && f->currentLevelObject && Game(*this).levelController.controlsEnabled &&
           !GetScene().Prefs().HasKey(prefkeys::kSpeedrun);
}

HintGiver::BoardKey HintGiver::KeyNow() const {
    BoardKey key;
    const LevelController* f = flow.Get();
    if (!f || !f->currentLevelObject) return key;
    key.level = f->currentLevelObject->GetComponent<Level>();
    key.levelIndex = Game(*this).levelController.currentLevel;
    if (!key.level) return key;
    if (const StepStack* stack = key.level->Owner().GetComponent<StepStack>()) key.entries = stack->snapshots.size();
    // Every write to a layer moves its revision on, never back.
    const GridLayer* layers[] = {key.level->handTilemap.Get(), key.level->elementTilemap.Get(),
                                 key.level->buttonTilemap.Get()};
    // A layer that is missing counts as revision 0, so keys stay comparable.
    for (std::size_t i = 0; i < key.revisions.size(); ++i) key.revisions[i] = layers[i] ? layers[i]->Revision() : 0;
    return key;
}

void HintGiver::ShowHint() {
    engine::TextLabel* text = label.Get();
    if (!text || !levels || !Available()) return;
    const int index = Game(*this).levelController.currentLevel;
    const Level* level = flow->currentLevelObject->GetComponent<Level>();
    const StepStack* stack = level ? level->Owner().GetComponent<StepStack>() : nullptr;
    if (!stack || stack->snapshots.empty() || index < 0 || index >= static_cast<int>(levels->size())) return;

    const BoardKey key = KeyNow();
    // Asking again from the same board keeps the progress made; from a changed board, the new
    // search replaces the old one.
    if (search_ && key == searchedFrom_) return;  // already looking, from this very board
    search_ = std::make_unique<sim::HintSearch>((*levels)[static_cast<std::size_t>(index)], stack->LatestBoard());
    searchedFrom_ = key;
    searchStarted_ = Time().Now();
    thinkingShown_ = false;
}

void HintGiver::Update() {
    if (!search_) return;
    if (KeyNow() != searchedFrom_ || GetScene().Prefs().HasKey(prefkeys::kSpeedrun)) {
        search_.reset();
        // Only the thinking text is taken down here; a finished hint still on show has its own
        // timer.
        if (engine::TextLabel* t = thinkingShown_ ? label.Get() : nullptr) t->Owner().SetActive(false);
        return;
    }
    if (!search_->Advance(triesPerFrame)) {
        if (!thinkingShown_ && Time().Now() - searchStarted_ >= kThinkingAfterSeconds) {
            Show(kThinkingText, false);
            thinkingShown_ = true;
        }
        return;
    }
    const sim::HintResult hint = search_->Result();
    search_.reset();
    if (hint.next)
        Show("hint: " + sim::DescribeStep(*hint.next), true);
    else if (hint.limitHit)
        Show("hint: too many ways to look through; try a restart", true);
    else
        Show("hint: no way on from here; undo or restart", true);
}

void HintGiver::OnDestroy() { search_.reset(); }

void HintGiver::Show(std::string_view shown, bool hideLater) {
    engine::TextLabel* text = label.Get();
    if (!text) return;
    text->text = std::string(shown);
    text->Owner().SetActive(true);
    // Drops the hide left over from an earlier hint, which would otherwise blank the new text too
    // early.
    CancelInvoke("HideHint");
    if (!hideLater) return;
    Invoke("HideHint", kShowSeconds, [this] {
        if (engine::TextLabel* t = label.Get()) t->Owner().SetActive(false);
    });
}

}  // namespace halfway
