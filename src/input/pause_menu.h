#pragma once

#include <cstdint>
#include <string_view>

#include "board/game_types.h"
#include "engine/event/connection.h"

namespace engine {
class SceneObject;
struct InputCallbackContext;
}  // namespace engine

namespace halfway {

class GenericPauseMenuController;
class KeybindingUIManager;
class LevelController;

// Opens and closes the pause menu: Escape, the gamepad's back button (the
// rebindable Menu control) or the on-screen menu button. While it is open
// `menuIsOpen` holds the hands and the undo list, and the game is told it
// is paused.
class PauseMenu : public Component {
public:
    static constexpr std::string_view kTypeName = "PauseMenu";

    Ref<engine::SceneObject> menuPanel;  // holds the GenericPauseMenuController
    Ref<GenericPauseMenuController> controller;
    Ref<KeybindingUIManager> keybindings;        // a capture in progress keeps the menu open
    Ref<engine::SceneObject> levelSelectPanel;   // opened from the menu, over it
    Ref<engine::SceneObject> levelSelectButton;  // selected again when the grid closes
    Ref<LevelController> flow;                   // its Accept waits while the menu is open

    void OpenLevelSelect();
    // The grid's back button; the selection goes back to the menu.
    void CloseLevelSelect();
    // A level was chosen in the grid: the menu makes way for it.
    void OnForceLoadLevel(int level);

    void Open();
    void Close();
    void Toggle();
    // Back out one level: the key-bindings panel first, then the menu.
    void Back();
    bool IsOpen() const;

    void OnMenuPressed(const engine::InputCallbackContext& context);
    // What the flow last said the skip and level-select buttons may do; the
    // menu's controller hears it only while the menu is open, so it is
    // passed on when the menu opens.
    void OnSkipAllowed(bool isInteractable);
    void OnLevelSelectAllowed(bool isInteractable, bool hasCompletedGame);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool subscribed_ = false;
    bool skipAllowed_ = false;
    bool levelSelectAllowed_ = false;
    bool gameCompleted_ = false;
    std::int64_t backAtFrame_ = -1;  // one press reaches us twice (menu control and navigator)
    engine::Connection forceLoadLevel_;
    engine::Connection setSkipButtonInteractible_;
    engine::Connection setLevelSelectButtonInteractible_;
};

}  // namespace halfway
