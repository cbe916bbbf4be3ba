#pragma once

#include <cmath>
#include <type_traits>

#include "engine/input/input_control.h"
#include "engine/math/vec.h"

namespace engine {

class InputAction;

enum class InputActionPhase { Waiting, Started, Performed, Canceled };

// What a started, performed or canceled handler is told. Valid for the call
// only: the control may belong to a device that is being unplugged.
struct InputCallbackContext {
    InputAction* action = nullptr;
    InputActionPhase phase = InputActionPhase::Waiting;
    const InputControl* control = nullptr;  // the one that drove the action
    double time = 0.0;                      // game time of the update
    Vec2 value{};
    ControlType valueType = ControlType::Button;

    // float or Vec2. A stick read as a float gives its length; a button or an
    // axis read as a Vec2 gives (v, 0).
    template <typename T>
    T ReadValue() const {
        static_assert(std::is_same_v<T, float> || std::is_same_v<T, Vec2>, "ReadValue<float> or ReadValue<Vec2>");
        if constexpr (std::is_same_v<T, Vec2>) {
            return value;
        } else {
            return valueType == ControlType::Vec2 ? value.Magnitude() : value.x;
        }
    }
    // An axis pushed either way past the press point counts.
    bool ReadValueAsButton() const { return std::fabs(ReadValue<float>()) >= kPressPoint; }
};

}  // namespace engine
