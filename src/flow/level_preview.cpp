/*
 * Turns a tap into a ForceLoadLevel event carrying the entry's number, and keeps the done mark in
 * step with the saved progress by looking at it every frame.
 */
#include "flow/level_preview.h"

#include <string>

#include "board/game_context.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/click_target.h"
#include "engine/ui/text_label.h"
#include "flow/save_load_data.h"

namespace halfway {

void LevelPreview::Awake() {
    engine::ClickTarget* button = Owner().GetComponent<engine::ClickTarget>();
    if (button == nullptr || button->onClick) return;
    // The closure keeps a Ref and tests it before the call, so a tap does nothing once the Ref
    // reads empty.
    button->onClick = [self = Ref<LevelPreview>(this)] {
        if (self) self->LoadLevel();
    };
}

void LevelPreview::InitLevelPreview(const engine::Prefab& /*level*/, int number) {
    levelNumber = number;
    if (engine::TextLabel* label = levelNumberText.Get()) label->text = std::to_string(levelNumber);
}

void LevelPreview::LoadLevel() {
    if (!Game(*this).levelController.levelFullyLoaded) return;
    Game(*this).levelController.ForceLoadLevel.Raise(levelNumber);
}

// With a saved level of 3, entries 0 to 2 are done and 3 is not.
bool LevelPreview::IsDone() const {
    return levelNumber < Game(*this).saveLoadData.currentLevel || Game(*this).levelController.hasCompletedGame;
}

void LevelPreview::Update() {
    if (engine::SceneObject* mark = doneMark.Get()) {
        if (mark->ActiveSelf() != IsDone()) mark->SetActive(IsDone());
    }
}

}  // namespace halfway
