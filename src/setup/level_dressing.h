#pragma once

#include "engine/grid/grid_layer.h"
#include "level_format/level_data.h"

namespace halfway {

class Level;

// How a level looks: a floor under the board, a renderer on each of its three
// layers (the hand layer coloured hand by hand) and readable length labels.
// Kept apart from the level itself, which tools build without any drawing.
void DressLevel(Level& level, const LevelData& data);

// The cells the floor covers, for fitting the camera to the board.
engine::CellBounds BoardBounds(const LevelData& data);

}  // namespace halfway
