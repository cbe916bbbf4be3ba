#include "input/click_to_continue.h"

#include "board/game_context.h"
#include "engine/input/input_action.h"
#include "engine/input/input_system.h"
#include "engine/scene/scene.h"
#include "input/game_controls.h"
#include "input/generic_pause_menu_controller.h"

namespace halfway {

void ClickToContinue::OnEnable() {
    VirtualPressButton::OnEnable();
    if (GameControls* controls = GameControls::Instance(GetScene())) {
        if (engine::InputAction* action = controls->Action("Accept")) {
            goOn_ = action;
            action->Performed.Subscribe<&ClickToContinue::OnGoOn>(this);
        }
    }
}

void ClickToContinue::OnDisable() {
    if (engine::InputAction* action = goOn_.Get()) action->Performed.Unsubscribe<&ClickToContinue::OnGoOn>(this);
    goOn_ = nullptr;
    VirtualPressButton::OnDisable();
}

void ClickToContinue::OnGoOn(const engine::InputCallbackContext&) {
    // Pressed from Update, so the press and its release land in different frames.
    goOnPressed_ = true;
}

void ClickToContinue::Update() {
    if (IsDown()) {
        VirtualPressButton::Update();  // lets go of last frame's press first
        return;
    }
    const bool goOn = goOnPressed_;
    goOnPressed_ = false;
    // Keys are the menu's while it is open.
    if (Game(*this).genericPauseMenuController.menuIsOpen) return;
    if (goOn) {
        Press();
        return;
    }
    if (goOn_) return;
    // A scene without rebindable controls goes on with the usual keys.
    const engine::InputSystem& input = GetScene().Input();
    for (const char* key : {"<Keyboard>/enter", "<Keyboard>/space", "<Keyboard>/numpadEnter"}) {
        if (input.WasPressedThisFrame(key)) {
            Press();
            return;
        }
    }
}

}  // namespace halfway
