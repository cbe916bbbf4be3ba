#pragma once

#include <string_view>

#include "board/game_types.h"

namespace halfway {

// One hand: its cell, its remaining length and the cells its arm covers.
class HandMovement : public Component {
public:
    static constexpr std::string_view kTypeName = "HandMovement";

    // A door closed on an arm segment or a hand at this cell.
    static inline GameEvent<CellPos> ArmCut;
    // The button check has ended; each hand redraws itself as pressing or not.
    static inline GameEvent<> CheckForButton;
};

}  // namespace halfway
