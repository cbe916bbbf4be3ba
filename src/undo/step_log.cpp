// Recording a step as what it changed.
#include <algorithm>
#include <cstring>

#include "board/level.h"
#include "buttons/button_listener.h"
#include "engine/scene/scene_object.h"
#include "hands/hand_movement.h"
#include "undo/cell_writes.h"
#include "undo/step_stack.h"

namespace halfway {

using namespace undo_cells;

// This order is the meaning of CellChange::layer and of the index into newest_; logged entries
// depend on it.
std::array<GridLayer*, StepStack::kLayers> StepStack::Layers() const {
    return {level->handTilemap.Get(), level->elementTilemap.Get(), level->buttonTilemap.Get()};
}

HandEntry StepStack::EntryOf(const HandMovement& hand) const {
    return {hand.state.currentHandPos, hand.Owner().WorldPosition(), hand.state.lengthRemaining};
}

// Collects raw bytes in record_ with no padding between the pieces, so a piece may start unaligned
// and has to be read back with memcpy.
void StepStack::Append(const void* data, std::size_t bytes) {
    const auto* from = static_cast<const std::byte*>(data);
    record_.insert(record_.end(), from, from + bytes);
}

void StepStack::ReleaseScratch() {
    record_ = {};
    cells_ = {};
    read_ = {};
    others_ = {};
}

// The whole record goes in with one Append, which keeps it inside one block; readers can then
// reach each part by plain offsets from its start. The mark is stored in the entry even when the
// record is empty.
void StepStack::WriteRecord(Snapshot& entry) {
    const ByteLog::Mark at = log_.Append(record_.data(), record_.size());
    entry.logBlock = at.block;
    entry.logOffset = at.offset;
    record_.clear();
}

// ------------------------------------------------------------- recording

BoardRecord StepStack::RecordLive() const {
    const Level& board = *level;
    const auto layers = Layers();
    std::shared_ptr<const LayerRecord> records[kLayers];
    for (std::size_t l = 0; l < kLayers; ++l) {
        // Entry 1 shares entry 0's record of a layer neither step changed.
        if (!keyframes_.empty()) {
            const BoardRecord& previous = keyframes_.back();
            const std::shared_ptr<const LayerRecord>* kept[] = {
                &previous.handTilemapSnapshot, &previous.elementTilemapSnapshot, &previous.buttonTilemapSnapshot};
            // Equal revisions mean the layer has not been written since the previous board was
            // taken, so the record can be shared instead of copied.
            if ((*kept[l])->revision == layers[l]->Revision()) records[l] = *kept[l];
        }
        if (!records[l]) records[l] = LayerRecord::Record(layers[l]->Cells());
    }
    std::vector<std::uint8_t> pressed;
    if (board.buttonListener) {
        pressed.reserve(board.buttonListener->levelButtons.size());
        for (const LevelButton& b : board.buttonListener->levelButtons) pressed.push_back(b.isPressed ? 1 : 0);
    }
    const auto hand = [&](const HandMovement& h) { return HandData(h.state, h.Owner().WorldPosition()); };
    return BoardRecord{
        records[0], records[1], records[2], std::move(pressed), hand(*board.handLeft), hand(*board.handRight)};
}

// Makes the live board the baseline for the next step: cells, revisions and arms are copied, and
// the touched marks are dropped so that only later writes count as changes.
void StepStack::NewestFromLive() {
    const auto layers = Layers();
    for (std::size_t l = 0; l < kLayers; ++l) {
        newest_[l] = layers[l]->Cells();
        newestRevision_[l] = layers[l]->Revision();
        layers[l]->ForgetTouched();
    }
    newestArms_[0] = level->handLeft->state.posDirSteps;
    newestArms_[1] = level->handRight->state.posDirSteps;
}

// Logs the cells where the live layer differs from newest_, then brings newest_ level with it. It
// needs the new entry to be the last in snapshots already, as the cell count is kept there.
void StepStack::RecordLayerChanges(std::uint8_t index, GridLayer& layer) {
    engine::GridCells& newest = newest_[index];
    if (layer.Revision() == newestRevision_[index]) return;
    cells_.clear();
    const bool all = layer.TouchedAll();
    if (all) {
        // With everything marked touched there is no list of single cells to go by, so the two
        // layers are compared whole.
        engine::GridCells::Differences(layer.Cells(), newest, cells_);
    } else {
        cells_.assign(layer.Touched().begin(), layer.Touched().end());
        // A cell may be touched several times, and unique drops only neighbouring repeats: (2,1),
        // (1,3), (2,1) sorts to (1,3), (2,1), (2,1) and ends as (1,3), (2,1).
        std::sort(cells_.begin(), cells_.end(), Before);
        cells_.erase(std::unique(cells_.begin(), cells_.end()), cells_.end());
    }
    const engine::GridCells& live = layer.Cells();
    for (CellPos p : cells_) {
        // A touched cell may have its old content back by now; it then costs no log.
        if (live.SameCell(p, newest)) continue;
        const int was = newest.QuarterTurns(p);
        const int is = live.QuarterTurns(p);
        const CellChange change{newest.GetTile(p),
                                live.GetTile(p),
                                p.x,
                                p.y,
                                index,
                                was < 0 ? CellChange::kOtherTurn : static_cast<std::uint8_t>(was),
                                is < 0 ? CellChange::kOtherTurn : static_cast<std::uint8_t>(is)};
        Append(&change, sizeof change);
        // Before goes ahead of after, the order in which ReadChanges hands the transforms out
        // again.
        if (was < 0) others_.push_back(newest.GetTransform(p));
        if (is < 0) others_.push_back(live.GetTransform(p));
        ++snapshots.back().changedCells;
        // Comes last in the loop, because the "before" values above are read from newest.
        if (!all) CopyCell(newest, p, live);
    }
    // A whole-layer diff copies the layer, so both keep one layout and the next diff is a plain walk.
    if (all) newest = live;
    layer.ForgetTouched();
    newestRevision_[index] = layer.Revision();
}

// Logs only the tail that differs, old steps first, then new ones. If newest is a b c and live is
// a b d e, keep is 2, before 1 and after 2, and the log gets c d e. Undo cuts the list to a b and
// puts c back.
void StepStack::RecordArm(const PosDirList& live, PosDirList& newest, ArmChange& change) {
    std::size_t keep = 0;
    while (keep < live.size() && keep < newest.size() && live[keep] == newest[keep]) ++keep;
    change = {static_cast<std::uint32_t>(keep), static_cast<std::uint32_t>(newest.size() - keep),
              static_cast<std::uint32_t>(live.size() - keep)};
    Append(newest.data() + keep, (newest.size() - keep) * sizeof(PositionDirection));
    Append(live.data() + keep, (live.size() - keep) * sizeof(PositionDirection));
    newest.assign(live.begin(), live.end());
}

void StepStack::TakeSnapshot() {
    Level& board = *level;
    Snapshot entry;
    entry.leftHandData = EntryOf(*board.handLeft);
    entry.rightHandData = EntryOf(*board.handRight);
    if (snapshots.size() < 2) {
        // After a cut the list can be shorter than the stored boards; dropping the surplus keeps
        // board i belonging to entry i.
        keyframes_.erase(keyframes_.begin() + static_cast<std::ptrdiff_t>(snapshots.size()), keyframes_.end());
        keyframes_.push_back(RecordLive());
        // The first two entries write no log, so it starts empty for entry 2.
        log_.Clear();
        NewestFromLive();
        snapshots.push_back(entry);
        return;
    }
    record_.clear();
    // Pushed before its changes are known, since RecordLayerChanges counts into snapshots.back().
    snapshots.push_back(entry);
    // Without kept steps the entry holds just the hands' data, its log counts stay zero, and
    // newest_ is not moved on.
    if (!keepsSteps) return;
    others_.clear();
    const auto layers = Layers();
    for (std::uint8_t l = 0; l < kLayers; ++l) RecordLayerChanges(l, *layers[l]);
    Snapshot& added = snapshots.back();
    added.otherTransforms = static_cast<std::uint32_t>(others_.size());
    // The side transforms of all three layers follow the last cell as one run; ReadChanges finds
    // them by skipping changedCells records.
    Append(others_.data(), others_.size() * sizeof(TileTransform));
    RecordArm(board.handLeft->state.posDirSteps, newestArms_[0], added.leftArm);
    RecordArm(board.handRight->state.posDirSteps, newestArms_[1], added.rightArm);
    if (board.buttonListener) {
        // Flags are written for every button, changed or not, so going back to this entry needs no
        // older one.
        for (const LevelButton& b : board.buttonListener->levelButtons) {
            const std::byte pressed{static_cast<unsigned char>(b.isPressed ? 1 : 0)};
            record_.push_back(pressed);
        }
        added.pressedCount = static_cast<std::uint32_t>(board.buttonListener->levelButtons.size());
    }
    WriteRecord(added);
}

// --------------------------------------------------------------- reading

void StepStack::ReadChanges(const Snapshot& entry, std::vector<ReadChange>& out) {
    out.clear();
    const std::byte* at = LogOf(entry);
    // Sized before any pointer into it is handed out. The pointers in `out` last only until
    // others_ changes, so use them before the next ReadChanges or recording.
    others_.resize(entry.otherTransforms);
    if (entry.otherTransforms > 0) {
        std::memcpy(others_.data(), at + entry.changedCells * sizeof(CellChange),
                    entry.otherTransforms * sizeof(TileTransform));
    }
    std::size_t nextOther = 0;
    const auto take = [&](std::uint8_t turn) -> const TileTransform* {
        if (turn != CellChange::kOtherTurn) return nullptr;
        return &others_[nextOther++];
    };
    for (std::uint32_t i = 0; i < entry.changedCells; ++i) {
        const CellChange change = ReadCell(at + i * sizeof(CellChange));
        // The two calls must stay in this order, as each one advances nextOther.
        const TileTransform* before = take(change.turnBefore);
        const TileTransform* after = take(change.turnAfter);
        out.push_back({change, before, after});
    }
}

const std::byte* StepStack::ArmsOf(const Snapshot& entry) const {
    return LogOf(entry) + entry.changedCells * sizeof(CellChange) + entry.otherTransforms * sizeof(TileTransform);
}

// The flags close the record, so they are found from its end without walking the arms.
const std::byte* StepStack::PressedOf(const Snapshot& entry) const {
    return LogOf(entry) + entry.LogBytes() - entry.pressedCount;
}

}  // namespace halfway
