#include "input/click_to_continue.h"

#include "engine/input/input_system.h"
#include "engine/input/virtual_control.h"
#include "engine/scene/scene.h"
#include "input/generic_pause_menu_controller.h"

namespace halfway {

ClickToContinue::ClickToContinue() = default;
ClickToContinue::~ClickToContinue() = default;

void ClickToContinue::OnEnable() { control_ = std::make_unique<engine::VirtualControl>(GetScene().Input(), m_ControlPath); }

void ClickToContinue::OnDisable() {
    if (control_ && down_) control_->Release();
    control_.reset();
    down_ = false;
}

void ClickToContinue::OnPointerClick(const engine::PointerEventData&) { Press(); }

void ClickToContinue::Press() {
    if (!control_ || down_) return;
    control_->SendValue(1.0f);
    down_ = true;
}

void ClickToContinue::Update() {
    if (down_) {
        control_->SendValue(0.0f);
        down_ = false;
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
