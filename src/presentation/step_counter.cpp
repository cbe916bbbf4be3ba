/*
 * Rewrites the step label in each late update from the size of the live level's undo list, so
 * moves, undos and restarts need no event. With no live level or no step stack the label is blank.
 */
#include "presentation/step_counter.h"

#include <fmt/format.h>

#include "board/game_context.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text_label.h"
#include "flow/level_controller.h"
#include "undo/step_stack.h"

namespace halfway {

void StepCounter::LateUpdate() {
    engine::TextLabel* text = label.Get();
    const LevelController* f = flow.Get();
    if (!text || !f) return;
    const engine::SceneObject* live = f->currentLevelObject.Get();
    const StepStack* stack = live ? live->GetComponent<StepStack>() : nullptr;
    if (!stack) {
        text->text.clear();
        return;
    }
    // Five snapshots are three steps.
    const int steps = StepsOf(stack->snapshots.size());
    const int index = Game(*this).levelController.currentLevel;
    const bool known = levels && index >= 0 && index < static_cast<int>(levels->size());
    // A missing level list or an index outside it counts as having no par.
    const std::optional<int> par = known ? (*levels)[static_cast<std::size_t>(index)].par : std::nullopt;
    text->text = par ? fmt::format("{} / par {}", steps, *par) : fmt::format("{} steps", steps);
}

}  // namespace halfway
