#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vec.h"

namespace engine {

class InputDevice;

enum class ControlType {
    Button,  // 0..1
    Axis,    // -1..1
    Vec2,    // a stick, the d-pad, a position
};

// A button counts as pressed, and a stick as pushed, from here on.
inline constexpr float kPressPoint = 0.5f;

// One named input of a device. A stick or the d-pad owns its value; its parts
// (dpad/up, leftStick/x) are views onto it, so writing either keeps both in
// step and a binding to either sees the same movement.
class InputControl {
public:
    // A whole control.
    InputControl(InputDevice& device, std::string name, ControlType type);
    // A part of `whole` along `axis` (a unit vector): the signed component, or
    // only its positive half (dpad/up reads 0 when the pad points down).
    InputControl(InputDevice& device, std::string name, ControlType type, InputControl& whole, Vec2 axis,
                 bool positiveHalf);
    InputControl(const InputControl&) = delete;
    InputControl& operator=(const InputControl&) = delete;

    const std::string& Name() const { return name_; }
    ControlType Type() const { return type_; }
    InputDevice& Device() const { return *device_; }
    // "<Gamepad>/dpad/up": the form bindings and overrides use.
    std::string Path() const;

    // Buttons and axes read (v, 0); a stick read as a float gives its length.
    Vec2 ReadVec2() const;
    float ReadFloat() const;
    float Magnitude() const;
    bool IsPressed() const { return Magnitude() >= kPressPoint; }
    bool AtRest() const { return Magnitude() == 0.0f; }

    // Edges seen during the latest InputSystem::Update.
    bool WasPressedThisFrame() const { return pressedThisFrame_; }
    bool WasReleasedThisFrame() const { return releasedThisFrame_; }

    // The stick this is a part of; null for a whole control.
    InputControl* Whole() const { return whole_; }
    const std::vector<InputControl*>& Parts() const { return parts_; }
    // Deltas and scroll fall back to rest on a frame without news.
    bool ResetsEachFrame() const { return resetsEachFrame_; }

private:
    friend class InputAction;
    friend class InputDevice;
    friend class InputSystem;

    InputControl& Root() { return whole_ ? *whole_ : *this; }
    const InputControl& Root() const { return whole_ ? *whole_ : *this; }
    std::uint64_t LastChange() const { return Root().changeSeq_; }
    // Returns false when the value did not change.
    bool Write(Vec2 value);
    void RefreshPressed();
    void ClearFrameEdges() { pressedThisFrame_ = releasedThisFrame_ = touchedThisFrame_ = false; }

    InputDevice* device_;
    std::string name_;
    ControlType type_;
    InputControl* whole_ = nullptr;
    Vec2 axis_{};
    bool positiveHalf_ = false;
    std::vector<InputControl*> parts_;

    Vec2 value_{};  // whole controls only
    std::uint64_t changeSeq_ = 0;
    bool pressed_ = false;
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
    bool touchedThisFrame_ = false;
    bool resetsEachFrame_ = false;
};

}  // namespace engine
