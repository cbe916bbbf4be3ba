#include "input/click_to_continue.h"

#include "engine/input/input_system.h"
#include "engine/scene/scene.h"
#include "input/generic_pause_menu_controller.h"

namespace halfway {

void ClickToContinue::Update() {
    if (IsDown()) {
        VirtualPressButton::Update();  // lets go of last frame's press first
        return;
    }
    // Keys are the menu's while it is open.
    if (GenericPauseMenuController::menuIsOpen) return;
    const engine::InputSystem& input = GetScene().Input();
    for (const char* key : {"<Keyboard>/enter", "<Keyboard>/space", "<Keyboard>/numpadEnter"}) {
        if (input.WasPressedThisFrame(key)) {
            Press();
            return;
        }
    }
}

}  // namespace halfway
