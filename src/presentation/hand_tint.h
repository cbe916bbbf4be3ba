#pragma once

#include "board/game_types.h"
#include "engine/math/color.h"

namespace engine {
class GridRenderer;
}

namespace halfway {

class Level;

// Colours each cell of the hand layer by the hand whose arm it belongs to,
// read afresh each frame from the hands' arm steps; a cell of neither (the
// meeting cell, an arm being cut away) keeps the tile's own colours.
void TintHandLayer(engine::GridRenderer& renderer, Level& level, Color left, Color right);

}  // namespace halfway
