/*
 * Turns a layer into a compact list of its occupied cells and back, and adds up the memory that
 * boards and undo entries take. Recording writes a quarter turn as a number and puts any other
 * transform in a side list. Restoring and listing walk the cells in that same order and take the
 * next side transform at each kOtherTurn mark. Cells hold no index into the side list, so neither
 * list may be reordered or filtered alone.
 */
#include "undo/snapshot.h"

namespace halfway {
namespace {

constexpr engine::Vec3 QuarterTurnAngle(std::uint32_t turn) { return {0.0f, 0.0f, 90.0f * static_cast<float>(turn)}; }

std::size_t PosDirBytes(const PosDirList& list) { return list.capacity() * sizeof(PositionDirection); }

template <class Layer>
void PutCells(const LayerRecord& record, Layer& layer) {
    // The record names occupied cells only, so whatever else the layer holds has to go first.
    layer.ClearAll();
    std::size_t other = 0;
    for (const LayerRecord::Cell& c : record.cells) {
        const CellPos pos{c.x, c.y, 0};
        layer.SetTile(pos, c.tile);
        if (c.turn == LayerRecord::kOtherTurn) {
            layer.SetTransform(pos, record.otherTransforms[other++]);
        } else {
            layer.SetOrientation(pos, QuarterTurnAngle(c.turn));
        }
    }
}

}  // namespace

std::shared_ptr<const LayerRecord> LayerRecord::Record(const engine::GridCells& layer) {
    auto record = std::make_shared<LayerRecord>();
    record->revision = layer.Revision();
    record->cells.reserve(static_cast<std::size_t>(layer.OccupiedCount()));
    layer.ForEachTile([&](CellPos pos, TileRef tile, const TileTransform& transform) {
        const int turns = layer.QuarterTurns(pos);
        std::uint32_t turn = kOtherTurn;
        if (turns >= 0) {
            turn = static_cast<std::uint32_t>(turns);
        } else {
            record->otherTransforms.push_back(transform);
        }
        record->cells.push_back({tile, pos.x, pos.y, turn});
    });
    return record;
}

void LayerRecord::PutInto(GridLayer& layer) const { PutCells(*this, layer); }
void LayerRecord::PutInto(engine::GridCells& layer) const { PutCells(*this, layer); }

std::vector<TileData> LayerRecord::ToTileData() const {
    std::vector<TileData> out;
    out.reserve(cells.size());
    std::size_t other = 0;
    for (const Cell& c : cells) {
        const TileTransform t =
            c.turn == kOtherTurn ? otherTransforms[other++] : TileTransform::FromEulerDegrees(QuarterTurnAngle(c.turn));
        out.emplace_back(c.tile, CellPos{c.x, c.y, 0}, t);
    }
    return out;
}

std::size_t LayerRecord::Bytes() const {
    // Records are made with make_shared, which puts the two counts beside them.
    constexpr std::size_t kSharedCounts = 2 * sizeof(long);
    return sizeof(LayerRecord) + kSharedCounts + cells.capacity() * sizeof(Cell) +
           otherTransforms.capacity() * sizeof(TileTransform);
}

std::size_t BoardRecord::BytesWithoutLayers() const {
    // The vectors' own headers are inside sizeof(BoardRecord); only what they allocate is added.
    return sizeof(BoardRecord) + levelButtons.capacity() + PosDirBytes(leftHandData.handPosDirList) +
           PosDirBytes(rightHandData.handPosDirList);
}

std::size_t BoardRecord::Bytes() const {
    return BytesWithoutLayers() + handTilemapSnapshot->Bytes() + elementTilemapSnapshot->Bytes() +
           buttonTilemapSnapshot->Bytes();
}

// Must match the record layout TakeSnapshot writes, since PressedOf counts back from this length
// and TrimToStart copies that many bytes. Two changed cells, one added arm step and three buttons
// give 2 * sizeof(CellChange) + sizeof(PositionDirection) + 3.
std::size_t Snapshot::LogBytes() const {
    const std::size_t arms = leftArm.before + leftArm.after + rightArm.before + rightArm.after;
    return changedCells * sizeof(CellChange) + otherTransforms * sizeof(TileTransform) +
           arms * sizeof(PositionDirection) + pressedCount;
}

}  // namespace halfway
