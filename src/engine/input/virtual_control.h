#pragma once

#include <optional>
#include <string>

#include "engine/input/input_device.h"
#include "engine/math/vec.h"
#include "engine/scene/trackable.h"

namespace engine {

class InputSystem;

// A control an on-screen element owns, addressed like a real one
// ("<Gamepad>/leftStick"). Values sent go through the input queue on a
// virtual device of that layout, shared by every virtual control of the
// layout, so bindings cannot tell it from a real pad. The device goes when the
// last virtual control of its layout does.
class VirtualControl {
public:
    // A malformed path, or one naming no control of a known layout, is logged
    // and the control then does nothing.
    VirtualControl(InputSystem& input, std::string path);
    VirtualControl(const VirtualControl&) = delete;
    VirtualControl& operator=(const VirtualControl&) = delete;
    ~VirtualControl();

    const std::string& Path() const { return path_; }
    bool Valid() const { return layout_.has_value(); }

    void SendValue(Vec2 value);
    void SendValue(float value);
    // Back to rest, as when the finger lifts.
    void Release();

private:
    Ref<InputSystem> system_;
    std::string path_;
    std::string control_;
    std::optional<DeviceLayout> layout_;
};

}  // namespace engine
