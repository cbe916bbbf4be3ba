#pragma once

#include <string_view>

#include "board/game_types.h"

namespace halfway {

// Owns whether the player is on a gamepad and announces changes of it.
class InputMethodController : public Component {
public:
    static constexpr std::string_view kTypeName = "InputMethodController";

    static inline bool PlayerUsingController = false;
    static inline GameEvent<> ControlInputChanged;
};

}  // namespace halfway
