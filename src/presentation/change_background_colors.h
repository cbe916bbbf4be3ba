#pragma once

#include <string_view>

#include "board/game_types.h"

namespace halfway {

// Fades the background to the colour theme of the game's phase.
class ChangeBackgroundColors : public Component {
public:
    static constexpr std::string_view kTypeName = "ChangeBackgroundColors";

    static inline GameEvent<> ToGreen;
    static inline GameEvent<> ToYellow;
    static inline GameEvent<> ToPurple;
};

}  // namespace halfway
