#pragma once

#include <string_view>

#include "board/game_types.h"

namespace halfway {

// Keeps the pause menu's buttons in step with the game; owns the dead zone.
class GenericPauseMenuController : public Component {
public:
    static constexpr std::string_view kTypeName = "GenericPauseMenuController";

    // isInteractable
    static inline GameEvent<bool> SetSkipButtonInteractible;
    // isInteractable, hasCompletedGame
    static inline GameEvent<bool, bool> SetLevelSelectButtonInteractible;

    static inline bool menuIsOpen = false;
    // Stick dead zone of the hands, per axis.
    static inline float deadzone = 0.2f;
};

}  // namespace halfway
