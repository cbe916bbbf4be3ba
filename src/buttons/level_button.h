#pragma once

#include <vector>

#include "board/game_types.h"

namespace halfway {

// One button of a level and the door cells it drives, in the order they are
// acted on. Plain data, copied by value into every undo snapshot.
struct LevelButton {
    CellPos ButtonPosition;
    std::vector<CellPos> ButtonActionPositions;
    bool isPressed = false;

    bool operator==(const LevelButton&) const = default;
};

}  // namespace halfway
