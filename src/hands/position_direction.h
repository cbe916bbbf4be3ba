#pragma once

#include <vector>

#include "board/game_types.h"

namespace halfway {

// How a scene setting names a direction.
enum class HandDirection { Up = 0, Down = 1, Left = 2, Right = 3 };

// One arm step: a cell the arm covers and the direction of the move that
// brought the hand into it (the start direction for the base and first cell).
struct PositionDirection {
    CellPos position;
    Vec2 direction;

    PositionDirection(CellPos position_, Vec2 direction_) : position(position_), direction(direction_) {}
    bool operator==(const PositionDirection&) const = default;
};

using PosDirList = std::vector<PositionDirection>;

}  // namespace halfway
