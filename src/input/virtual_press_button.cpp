/*
 * Turns a tap into a one-frame press on a virtual control: Press() sends 1 and sets down_, and the
 * next Update() sends 0 and clears it.
 */
#include "input/virtual_press_button.h"

#include "engine/input/virtual_control.h"
#include "engine/scene/scene.h"

namespace halfway {

VirtualPressButton::VirtualPressButton() = default;
VirtualPressButton::~VirtualPressButton() = default;

void VirtualPressButton::OnEnable() {
    control_ = std::make_unique<engine::VirtualControl>(GetScene().Input(), m_ControlPath);
}

void VirtualPressButton::OnDisable() {
    if (control_ && down_) control_->Release();
    control_.reset();
    down_ = false;
}

void VirtualPressButton::OnPointerClick(const engine::PointerEventData&) { Press(); }

void VirtualPressButton::Press() {
    // A second tap before Update() adds nothing, and a disabled button has no control_ to press.
    if (!control_ || down_) return;
    control_->SendValue(1.0f);
    down_ = true;
}

void VirtualPressButton::Update() {
    if (!down_) return;
    control_->SendValue(0.0f);
    down_ = false;
}

}  // namespace halfway
