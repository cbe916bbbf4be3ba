/*
 * Reads and writes control values. A part keeps no value of its own: it reads by projecting its
 * whole's value onto its axis and writes by changing one component there. Pressed state is stored
 * separately and follows when RefreshPressed runs after a write.
 */
#include "engine/input/input_control.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/input/input_device.h"

namespace engine {

InputControl::InputControl(InputDevice& device, std::string name, ControlType type)
    : device_(&device), name_(std::move(name)), type_(type) {}

InputControl::InputControl(InputDevice& device, std::string name, ControlType type, InputControl& whole, Vec2 axis,
                           bool positiveHalf)
    : device_(&device), name_(std::move(name)), type_(type), whole_(&whole), axis_(axis), positiveHalf_(positiveHalf) {
    // The whole keeps this object's address, so a part must stay where it was built.
    whole.parts_.push_back(this);
}

std::string InputControl::Path() const {
    std::string path = "<";
    path += device_->LayoutName();
    path += ">/";
    path += name_;
    return path;
}

Vec2 InputControl::ReadVec2() const {
    if (!whole_) return value_;
    // With the stick at (0.3, -0.8), the down axis (0, -1) gives 0.8; up gives -0.8, which the
    // positive half turns into 0.
    const float along = whole_->value_.x * axis_.x + whole_->value_.y * axis_.y;
    return {positiveHalf_ ? std::max(0.0f, along) : along, 0.0f};
}

float InputControl::ReadFloat() const {
    const Vec2 v = ReadVec2();
    return type_ == ControlType::Vec2 ? v.Magnitude() : v.x;
}

float InputControl::Magnitude() const {
    const Vec2 v = ReadVec2();
    return type_ == ControlType::Vec2 ? v.Magnitude() : std::fabs(v.x);
}

bool InputControl::Write(Vec2 value) {
    if (type_ == ControlType::Button) value = {std::clamp(value.x, 0.0f, 1.0f), 0.0f};
    if (type_ == ControlType::Axis) value.y = 0.0f;
    if (!whole_) {
        if (value_ == value) return false;
        value_ = value;
        return true;
    }
    // A part writes its component of the whole; the rest of the stick stays.
    Vec2 w = whole_->value_;
    float& component = axis_.x != 0.0f ? w.x : w.y;
    // One axis component is zero, so the sum is the direction: -1 for down and left. Writing 1 to
    // down stores y = -1.
    const float sign = axis_.x + axis_.y;
    if (!positiveHalf_) {
        component = value.x * sign;
    } else if (value.x > 0.0f) {
        component = value.x * sign;
    } else if (component * sign > 0.0f) {
        component = 0.0f;  // releasing up leaves a held down alone
    }
    if (whole_->value_ == w) return false;
    whole_->value_ = w;
    return true;
}

void InputControl::RefreshPressed() {
    const bool now = IsPressed();
    // Edges add up until cleared, so a press and release within one frame leave both flags set.
    if (now && !pressed_) pressedThisFrame_ = true;
    if (!now && pressed_) releasedThisFrame_ = true;
    pressed_ = now;
}

}  // namespace engine
