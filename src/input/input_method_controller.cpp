/*
 * Tracks the input method from two sources: devices reporting activity and pointers going down in
 * the UI. Both end in Use, which stores the method and the gamepad flag in the game context and
 * raises ControlInputChanged when the method differs.
 */
#include "input/input_method_controller.h"

#include "board/game_context.h"
#include "engine/input/input_device.h"
#include "engine/input/input_system.h"
#include "engine/scene/scene.h"
#include "engine/ui/device_feed.h"
#include "engine/ui/event_system.h"

namespace halfway {

void InputMethodController::Start() {
    // Lets listeners that are already connected pick up the starting state before any device is
    // used.
    if (Game(*this).inputMethodController.ControlInputChanged.HasListeners())
        Game(*this).inputMethodController.ControlInputChanged.Raise();
    deviceActuated_ =
        engine::Connect<&InputMethodController::OnDeviceActuated>(GetScene().Input().DeviceActuated, this);
    pointerWentDown_ =
        engine::Connect<&InputMethodController::OnPointerWentDown>(GetScene().Events().PointerWentDown, this);
}

void InputMethodController::OnDestroy() {
    deviceActuated_ = {};
    pointerWentDown_ = {};
}

void InputMethodController::OnDeviceActuated(engine::InputDevice& device) {
    switch (device.Layout()) {
        case engine::DeviceLayout::Gamepad:
            Use(InputMethod::Gamepad);
            break;
        case engine::DeviceLayout::Touchscreen:
            Use(InputMethod::Touch);
            break;
        // A mouse works beside the keys: its clicks count as keyboard play.
        case engine::DeviceLayout::Keyboard:
        // Layouts not listed in this switch leave the method as it is.
        case engine::DeviceLayout::Mouse:
            Use(InputMethod::Keyboard);
            break;
    }
}

void InputMethodController::OnPointerWentDown(int pointerId) {
    // Mouse presses are left to OnDeviceActuated, which counts them as keyboard play.
    if (pointerId != engine::kMousePointerId) Use(InputMethod::Touch);
}

void InputMethodController::Use(InputMethod used) {
    // Repeated input from the same method stops here, so holding or tapping keys does not raise
    // the event again.
    if (used == Game(*this).inputMethodController.method) return;
    Game(*this).inputMethodController.method = used;
    const bool pad = used == InputMethod::Gamepad;
    // Announced on every change of method; the gamepad flag may stay.
    Game(*this).inputMethodController.PlayerUsingController = pad;
    // Raised last because listeners such as ControlDisplay read both the method and the flag from
    // the context.
    Game(*this).inputMethodController.ControlInputChanged.Raise();
}

}  // namespace halfway
