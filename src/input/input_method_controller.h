#pragma once

#include <string_view>

#include "board/game_types.h"
#include "engine/event/connection.h"

namespace engine {
class InputDevice;
}

namespace halfway {

// How the player is playing right now, for the hints.
enum class InputMethod { Keyboard, Gamepad, Touch };

// Owns whether the player is on a gamepad and announces changes of it. It
// follows the device the player last pressed something on: a gamepad sets the
// flag, a key, a mouse button or a touch clears it. `method` tells touch
// apart as well: a finger on the screen (not the mouse) makes it Touch.
class InputMethodController : public Component {
public:
    static constexpr std::string_view kTypeName = "InputMethodController";

    void OnDeviceActuated(engine::InputDevice& device);
    void OnPointerWentDown(int pointerId);
    void Use(InputMethod used);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Connection deviceActuated_;
    engine::Connection pointerWentDown_;
};

}  // namespace halfway
