#include "flow/hint_giver.h"

#include "board/level.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text_label.h"
#include "flow/level_controller.h"
#include "sim/hint.h"
#include "undo/step_stack.h"

namespace halfway {

bool HintGiver::Available() const {
    const LevelController* f = flow.Get();
    return f && f->currentLevelObject && LevelController::controlsEnabled && !GetScene().Prefs().HasKey("spdrn");
}

void HintGiver::ShowHint() {
    engine::TextLabel* text = label.Get();
    if (!text || !levels || !Available()) return;
    const int index = LevelController::currentLevel;
    const Level* level = flow->currentLevelObject->GetComponent<Level>();
    const StepStack* stack = level ? level->Owner().GetComponent<StepStack>() : nullptr;
    if (!stack || stack->snapshots.empty() || index < 0 || index >= static_cast<int>(levels->size())) return;

    const LevelData& data = (*levels)[static_cast<std::size_t>(index)];
    if (tableLevel_ != &data || !table_) {
        table_ = std::make_unique<sim::HintTable>(sim::HintTable::Build(data, kTableMaxStates));
        tableLevel_ = &data;
    }
    const sim::HintResult hint = sim::HintWith(table_.get(), data, stack->LatestBoard());
    if (hint.next)
        text->text = "hint: " + sim::DescribeStep(*hint.next);
    else if (hint.limitHit)
        text->text = "hint: too many ways to look through; try a restart";
    else
        text->text = "hint: no way on from here; undo or restart";
    text->Owner().SetActive(true);
    CancelInvoke("HideHint");
    Invoke("HideHint", kShowSeconds, [this] {
        if (engine::TextLabel* t = label.Get()) t->Owner().SetActive(false);
    });
}

}  // namespace halfway
