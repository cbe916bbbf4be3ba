#include "input/input_method_controller.h"

#include "engine/input/input_device.h"
#include "engine/input/input_system.h"
#include "engine/scene/scene.h"

namespace halfway {

void InputMethodController::Start() {
    if (ControlInputChanged.HasListeners()) ControlInputChanged.Raise();
    GetScene().Input().DeviceActuated.Subscribe<&InputMethodController::OnDeviceActuated>(this);
    subscribed_ = true;
}

void InputMethodController::OnDestroy() {
    if (subscribed_) GetScene().Input().DeviceActuated.Unsubscribe<&InputMethodController::OnDeviceActuated>(this);
}

void InputMethodController::OnDeviceActuated(engine::InputDevice& device) {
    const bool gamepad = device.Layout() == engine::DeviceLayout::Gamepad;
    if (gamepad == PlayerUsingController) return;
    PlayerUsingController = gamepad;
    ControlInputChanged.Raise();
}

}  // namespace halfway
