#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_control.h"
#include "engine/scene/trackable.h"

namespace engine {

enum class DeviceLayout { Keyboard, Mouse, Gamepad, Touchscreen };

// "Keyboard", "Mouse", "Gamepad", "Touchscreen": the name paths use.
std::string_view LayoutName(DeviceLayout layout);
// Ignores case; nothing for a layout the engine does not know.
std::optional<DeviceLayout> ParseLayout(std::string_view name);

// A connected device and its named controls, laid out by kind:
//   Keyboard: a-z, 0-9, space, enter, escape, tab, backspace, the arrows
//     (leftArrow ...), left/right Shift, Ctrl and Alt, f1-f12 and a few more.
//   Mouse: position, delta, leftButton, rightButton, middleButton, scroll.
//   Gamepad: leftStick, rightStick, dpad (each also as /x, /y, /up, /down,
//     /left, /right), buttonSouth/East/West/North, start, select, the
//     shoulders and triggers, leftStickPress, rightStickPress.
//   Touchscreen: position, delta and press of the primary touch.
// Devices are made and removed by the InputSystem.
class InputDevice : public Trackable {
public:
    InputDevice(DeviceLayout layout, int id, std::string displayName, bool isVirtual);
    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;
    ~InputDevice() override;

    DeviceLayout Layout() const { return layout_; }
    std::string_view LayoutName() const { return engine::LayoutName(layout_); }
    const std::string& DisplayName() const { return displayName_; }
    int Id() const { return id_; }
    // Made on demand for on-screen controls rather than plugged in.
    bool IsVirtual() const { return virtual_; }

    const std::vector<std::unique_ptr<InputControl>>& Controls() const { return controls_; }
    // Ignores case; null when the layout has no such control.
    InputControl* FindControl(std::string_view name) const;

private:
    InputControl& Add(std::string name, ControlType type);
    void AddStick(std::string name);

    DeviceLayout layout_;
    int id_;
    std::string displayName_;
    bool virtual_;
    std::vector<std::unique_ptr<InputControl>> controls_;
};

}  // namespace engine
