#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "board/game_types.h"
#include "hands/position_direction.h"

namespace halfway {

// One occupied cell of a layer with the cell's whole transform.
struct TileData {
    TileRef tile;
    CellPos pos;
    TileTransform rotation;

    TileData(TileRef tile_, CellPos pos_, TileTransform rotation_) : tile(tile_), pos(pos_), rotation(rotation_) {}
};

// A layer as the undo list keeps it: every occupied cell with its tile and
// transform, x-major. The cells are stored compactly (quarter turns as a
// number, any other transform on the side), and one record is shared by every
// snapshot taken while the layer did not change, so a step that moves only a
// hand copies only the hand layer.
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
    std::uint64_t revision = 0;  // the live layer's revision when recorded

    static std::shared_ptr<const LayerRecord> Record(const GridLayer& layer);
    // Clears the layer and puts every recorded cell back: tile, then transform.
    void PutInto(GridLayer& layer) const;
    std::vector<TileData> ToTileData() const;
    std::size_t Bytes() const;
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

// The whole board after one step. Nothing in it is shared with the live board
// or changed after it is taken, so later play never alters a stored snapshot.
struct Snapshot {
    std::shared_ptr<const LayerRecord> handTilemapSnapshot;
    std::shared_ptr<const LayerRecord> elementTilemapSnapshot;
    std::shared_ptr<const LayerRecord> buttonTilemapSnapshot;
    // The pressed flag of each button record, in record order: all that an
    // undo puts back of them (their cells never change).
    std::vector<std::uint8_t> levelButtons;
    HandData leftHandData;
    HandData rightHandData;

    Snapshot(std::shared_ptr<const LayerRecord> hand, std::shared_ptr<const LayerRecord> element,
             std::shared_ptr<const LayerRecord> button, std::vector<std::uint8_t> buttons, HandData left,
             HandData right)
        : handTilemapSnapshot(std::move(hand)),
          elementTilemapSnapshot(std::move(element)),
          buttonTilemapSnapshot(std::move(button)),
          levelButtons(std::move(buttons)),
          leftHandData(std::move(left)),
          rightHandData(std::move(right)) {}

    // Memory this snapshot holds on its own, counting shared layers fully.
    std::size_t Bytes() const;
    // The same without the layer records, which snapshots share.
    std::size_t BytesWithoutLayers() const;
};

}  // namespace halfway
