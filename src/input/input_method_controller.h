#pragma once

#include <string_view>

#include "board/game_types.h"

namespace engine {
class InputDevice;
}

namespace halfway {

// Owns whether the player is on a gamepad and announces changes of it. It
// follows the device the player last pressed something on: a gamepad sets the
// flag, a key, a mouse button or a touch clears it.
class InputMethodController : public Component {
public:
    static constexpr std::string_view kTypeName = "InputMethodController";

    static inline bool PlayerUsingController = false;
    static inline GameEvent<> ControlInputChanged;

    void OnDeviceActuated(engine::InputDevice& device);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool subscribed_ = false;
};

}  // namespace halfway
