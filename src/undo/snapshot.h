#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "board/game_types.h"
#include "hands/hand_state.h"
#include "hands/position_direction.h"

namespace halfway {

// One occupied cell of a layer with the cell's whole transform.
struct TileData {
    TileRef tile;
    CellPos pos;
    TileTransform rotation;

    TileData(TileRef tile_, CellPos pos_, TileTransform rotation_) : tile(tile_), pos(pos_), rotation(rotation_) {}
};

// A whole layer: every occupied cell with its tile and transform, x-major.
// The cells are stored compactly (quarter turns as a number, any other
// transform on the side); one record can be shared by several boards.
struct LayerRecord {
    static constexpr std::uint32_t kOtherTurn = 0xFFFFFFFFu;

    struct Cell {
        TileRef tile;
        std::int32_t x;
        std::int32_t y;
        std::uint32_t turn;  // 0..3 quarter turns, or kOtherTurn: the next of `otherTransforms`
    };

    std::vector<Cell> cells;
    std::vector<TileTransform> otherTransforms;
    std::uint64_t revision = 0;  // the layer's revision when recorded

    static std::shared_ptr<const LayerRecord> Record(const engine::GridCells& layer);
    // Clears the layer and puts every recorded cell back: tile, then transform.
    void PutInto(GridLayer& layer) const;
    void PutInto(engine::GridCells& layer) const;
    std::vector<TileData> ToTileData() const;
    std::size_t Bytes() const;
};

// One hand as a board keeps it.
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
    HandData(const HandState& state, Vec3 basePosition_)
        : HandData(state.currentHandPos, basePosition_, state.lengthRemaining, state.posDirSteps) {}

    HandState State() const { return {transform, lengthRemaining, handPosDirList}; }
};

// A whole board, standing on its own: what the undo list keeps for the
// level's first two entries, and what a hint carries to another level.
// Nothing in it is shared with a live board or changed after it is taken.
struct BoardRecord {
    std::shared_ptr<const LayerRecord> handTilemapSnapshot;
    std::shared_ptr<const LayerRecord> elementTilemapSnapshot;
    std::shared_ptr<const LayerRecord> buttonTilemapSnapshot;
    // The pressed flag of each button record, in record order: all that a
    // restore puts back of them (their cells never change).
    std::vector<std::uint8_t> levelButtons;
    HandData leftHandData;
    HandData rightHandData;

    // Memory this board holds on its own, counting shared layers fully.
    std::size_t Bytes() const;
    // The same without the layer records, which boards may share.
    std::size_t BytesWithoutLayers() const;
};

// One hand in an undo entry; its arm list is rebuilt from the entry's log.
struct HandEntry {
    CellPos transform;
    Vec3 basePosition;
    std::int32_t lengthRemaining = 0;
};

// How a step changed one arm list: the first `keep` steps stayed, the
// `before` steps after them were replaced by `after` new ones.
struct ArmChange {
    std::uint32_t keep = 0;
    std::uint32_t before = 0;
    std::uint32_t after = 0;
};

// One cell a step changed, as it was and as it became.
struct CellChange {
    static constexpr std::uint8_t kOtherTurn = 0xFF;  // the transform is in the entry's list of others

    TileRef before;
    TileRef after;
    std::int32_t x;
    std::int32_t y;
    std::uint8_t layer;  // 0 hand, 1 element, 2 button
    std::uint8_t turnBefore;
    std::uint8_t turnAfter;
};

// One entry of the undo list. Plain data: the cells and arm steps it changed
// live in the list's log, so cutting the list is O(1) and an entry costs
// what its step changed. Entries 0 and 1 keep their whole board instead.
struct Snapshot {
    HandEntry leftHandData;
    HandEntry rightHandData;
    // Where this entry's record starts in the list's log.
    std::uint32_t logBlock = 0;
    std::uint32_t logOffset = 0;
    std::uint32_t changedCells = 0;
    std::uint32_t otherTransforms = 0;
    std::uint32_t pressedCount = 0;
    ArmChange leftArm;
    ArmChange rightArm;

    // Bytes of log this entry wrote.
    std::size_t LogBytes() const;
};

}  // namespace halfway
