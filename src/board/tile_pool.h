#pragma once

#include <string_view>

#include "board/game_types.h"
#include "board/tile_table.h"

namespace halfway {

// The palette: one asset for every row of the tile table, in the fields named
// after the tiles (hand, wall, doorClosed...). Every test of what lies in a
// cell compares names against these, taken from the game's palette.
class TilePool : public Component, public PaletteTiles {
public:
    static constexpr std::string_view kTypeName = "TilePool";

    // True when the name is that of one of the button tiles.
    bool ButtonMatch(std::string_view toMatch) const;

protected:
    void Awake() override;
};

}  // namespace halfway
