#pragma once

#include <vector>

#include "board/game_types.h"
#include "buttons/level_button.h"
#include "hands/position_direction.h"

namespace halfway {

// One occupied cell of a layer, with the cell's whole transform.
struct TileData {
    TileRef tile;
    CellPos pos;
    TileTransform rotation;

    TileData(TileRef tile_, CellPos pos_, TileTransform rotation_) : tile(tile_), pos(pos_), rotation(rotation_) {}
};

// One hand as a snapshot keeps it.
struct HandData {
    CellPos transform;  // the hand's current cell
    Vec3 basePosition;  // world position of the hand's scene object
    int lengthRemaining;
    PosDirList handPosDirList;

    HandData(CellPos transform_, Vec3 basePosition_, int lengthRemaining_, PosDirList handPosDirList_)
        : transform(transform_),
          basePosition(basePosition_),
          lengthRemaining(lengthRemaining_),
          handPosDirList(std::move(handPosDirList_)) {}
};

// The whole board after one step. Shares nothing mutable with the live board.
struct Snapshot {
    std::vector<TileData> handTilemapSnapshot;
    std::vector<TileData> elementTilemapSnapshot;
    std::vector<TileData> buttonTilemapSnapshot;
    std::vector<LevelButton> levelButtons;
    HandData leftHandData;
    HandData rightHandData;

    Snapshot(std::vector<TileData> hand, std::vector<TileData> element, std::vector<TileData> button,
             std::vector<LevelButton> buttons, HandData left, HandData right)
        : handTilemapSnapshot(std::move(hand)),
          elementTilemapSnapshot(std::move(element)),
          buttonTilemapSnapshot(std::move(button)),
          levelButtons(std::move(buttons)),
          leftHandData(std::move(left)),
          rightHandData(std::move(right)) {}
};

}  // namespace halfway
