#pragma once

#include <string_view>

#include "board/game_types.h"

namespace halfway {

// The palette: the sixteen tiles the rules know. Every test of what lies in a
// cell compares names against these, taken from the game's palette.
class TilePool : public Component {
public:
    static constexpr std::string_view kTypeName = "TilePool";

    TileRef hand = nullptr;
    TileRef handBase = nullptr;
    TileRef handBaseR = nullptr;
    TileRef clasp = nullptr;
    TileRef handPressButton = nullptr;
    TileRef armLine = nullptr;
    TileRef armBend = nullptr;
    TileRef pushable = nullptr;
    TileRef pushableHand = nullptr;
    TileRef wall = nullptr;
    TileRef doorClosed = nullptr;
    TileRef doorOpen = nullptr;
    TileRef buttonPressed = nullptr;
    TileRef button = nullptr;
    TileRef buttonToggle = nullptr;
    TileRef buttonTogglePressed = nullptr;

    // True when the name is that of one of the four button tiles.
    bool ButtonMatch(std::string_view toMatch) const;

protected:
    void Awake() override;
};

}  // namespace halfway
