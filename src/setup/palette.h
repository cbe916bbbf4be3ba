#pragma once

#include "board/tile_pool.h"

namespace halfway {

// The game's tile assets. They live for the whole process, like assets on
// disk; scenes only point at them.
struct Palette {
    TileRef hand;
    TileRef handBase;
    TileRef handBaseR;
    TileRef clasp;
    TileRef handPressButton;
    TileRef armLine;
    TileRef armBend;
    TileRef pushable;
    TileRef pushableHand;
    TileRef wall;
    TileRef doorClosed;
    TileRef doorOpen;
    TileRef buttonPressed;
    TileRef button;
    TileRef buttonToggle;
    TileRef buttonTogglePressed;
};

const Palette& GamePalette();

// Fills a TilePool's sixteen fields from the game's palette.
void AssignPalette(TilePool& pool, const Palette& palette = GamePalette());

}  // namespace halfway
