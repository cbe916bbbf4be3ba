/*
 * Declares the component that updates pause menu buttons from events and switches to the
 * key-bindings panel and back. The scene fills in the public references and flags, which the
 * handlers read each time they run.
 */
#pragma once

#include <string_view>

#include "board/game_types.h"
#include "engine/event/connection.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

namespace halfway {

// Keeps the pause menu's buttons in step with the game; owns the dead zone.
class GenericPauseMenuController : public Component {
public:
    static constexpr std::string_view kTypeName = "GenericPauseMenuController";

    Ref<engine::SceneObject> keyBindingsPanel;
    Ref<engine::SceneObject> baseUIFirstSelected;
    // Selected on enable in place of baseUIFirstSelected when `isWebGL` is set.
    Ref<engine::SceneObject> baseUIFirstSelectedWebGL;
    Ref<engine::SceneObject> keyBindingFirstSelected;
    Ref<engine::SceneObject> skipLevelButton;
    Ref<engine::SceneObject> skipLevelButtonWebGL;
    Ref<engine::SceneObject> levelSelectButton;
    Ref<engine::Button> fullScreenButton;
    Ref<engine::Button> hideControlsButton;
    Ref<engine::Button> speedrunModeButton;
    bool isWebGL = false;
    // Unlocks level select without a completed game; speedrun mode still disables it.
    bool forceLevelSelectAvailable = false;

    void SetSkipButton(bool isInteractable);
    void SetLevelSelectButton(bool isInteractable, bool hasCompletedGame);
    void OpenKeyBindings();
    void CloseKeyBindings();
    void SetControllerDeadZone(float value);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool SpeedrunMode() const;
    // Filled in OnEnable and emptied in OnDisable, so events raised while the menu is disabled do
    // not reach it.
    engine::Connection setSkipButtonInteractible_;
    engine::Connection setLevelSelectButtonInteractible_;
};

}  // namespace halfway
