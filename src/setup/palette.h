#pragma once

#include "board/tile_pool.h"
#include "board/tile_table.h"

namespace halfway {

// The game's tile assets, one per row of the tile table. They live for the
// whole process, like assets on disk; scenes only point at them.
using Palette = PaletteTiles;

const Palette& GamePalette();

// Gives a TilePool the game's palette.
void AssignPalette(TilePool& pool, const Palette& palette = GamePalette());

}  // namespace halfway
