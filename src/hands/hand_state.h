#pragma once

#include <vector>

#include "board/game_types.h"
#include "hands/position_direction.h"

namespace halfway {

// What of a hand a step changes and an undo puts back: its cell, the arm it
// may still grow and the cells its arm covers. A plain value, so the undo
// list and the solver copy a hand in one assignment.
struct HandState {
    CellPos currentHandPos;
    int lengthRemaining = 0;
    PosDirList posDirSteps;  // base first, hand last

    bool operator==(const HandState&) const = default;
};

}  // namespace halfway
