#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "board/game_types.h"
#include "undo/block_storage.h"
#include "undo/snapshot.h"

namespace engine {
struct InputCallbackContext;
}

namespace halfway {

class HandMovement;
class Level;
class PlayerActions;

// The level's undo list, one entry per step, oldest first. Entry 0 is the
// board after the first hand started; entry 1 the level's starting state, to
// which a restart returns. Those two keep their whole board; every later entry
// keeps only what its step changed (cells, before and after, and the changed
// end of each arm), in one log shared by the list. An undo puts back the
// newest entry's "before" values; a restart goes straight to entry 1.
class StepStack : public Component {
public:
    static constexpr std::string_view kTypeName = "StepStack";

    StepStack();
    ~StepStack() override;

    Ref<Level> level;  // looked up on the same object each time it is enabled
    std::unique_ptr<PlayerActions> inputActions;
    BlockList<Snapshot> snapshots;
    bool canRestart = true;  // false while a cut arm is being removed
    bool resetting = false;  // true while a restart restores; silences the undo sound
    // Arm removals under way in this level; controls return with the last.
    int armRemovalsRunning = 0;
    // False: entries after the first two record nothing of their step, so
    // only a restart works, not an undo or LatestBoard. For a search, which
    // restores boards itself and only needs a forced restart to behave.
    bool keepsSteps = true;

    // Demands an immediate restart of the level.

    void TakeSnapshot();
    void RemoveLastSnapshot();
    void GoBackOne();
    void GoBackToFirstSnapshot();
    void ActuallyRestart();
    void DoRestartLevel();
    void GoBackOneSnapshot(const engine::InputCallbackContext& ctx);
    void RestartLevel(const engine::InputCallbackContext& ctx);
    void ClearSnapshots();
    bool CutHandExists() const;

    // The board of the newest entry (the live board when there is none).
    BoardRecord LatestBoard() const;
    // Puts a whole board on the live level, perhaps one from another level's
    // list; the list itself is left as it is.
    void Restore(const BoardRecord& board);
    // Keeps entries 0 and 1 and, with `keepNewest`, the newest entry as a
    // third (a copy of entry 1 when there is none). A third entry always
    // undoes straight to entry 1, so what lay between is not needed.
    void TrimToStart(bool keepNewest);
    // Drops every entry after the first `count` (at least 2), leaving the live
    // board as it is: the next step is recorded against entry count - 1.
    void ForgetNewerThan(std::size_t count);

    // Memory the undo list holds: the entries, the log, the two whole boards
    // (shared layer records once) and the copy of the newest board it diffs
    // each step against.
    std::size_t Bytes() const;
    // Cells the step of entry `index` changed, over all three layers; 0 for
    // entries 0 and 1.
    std::size_t ChangedCells(std::size_t index) const { return snapshots.at(index).changedCells; }

    static std::vector<TileData> GetTileDataFromTilemap(const GridLayer& layer);
    static void PutTileDataIntoTilemap(const std::vector<TileData>& tiles, GridLayer& layer);
    static PosDirList CopyPosDirList(const PosDirList& list) { return list; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static constexpr std::size_t kLayers = 3;

    std::array<GridLayer*, kLayers> Layers() const;
    HandEntry EntryOf(const HandMovement& hand) const;
    BoardRecord RecordLive() const;
    void PutBoard(const BoardRecord& board);
    // Puts a hand back whole: its state in one assignment, then its object.
    void RestoreHand(HandMovement& hand, const HandState& state, Vec3 basePosition) const;
    // Undoes to entry `target`, dropping every later entry: straight to the
    // whole board for entries 0 and 1, else the newest entry's "before".
    void BackTo(std::size_t target);
    void GoBack(std::size_t target);

    // The diff against the newest board, written to the log.
    void RecordLayerChanges(std::uint8_t index, GridLayer& layer);
    void RecordArm(const PosDirList& live, PosDirList& newest, ArmChange& change);
    // Reads an entry's cell changes, each with its transforms when not a quarter turn.
    struct ReadChange {
        CellChange cell;
        const TileTransform* otherBefore;
        const TileTransform* otherAfter;
    };
    void ReadChanges(const Snapshot& entry, std::vector<ReadChange>& out);
    const std::byte* ArmsOf(const Snapshot& entry) const;
    const std::byte* PressedOf(const Snapshot& entry) const;
    // Puts the newest board back as entry `index` (0 or 1) has it; the live
    // layers are then unknown to it.
    void NewestFromWholeBoard(std::size_t index);
    void NewestFromLive();
    // Drops the newest entry (index 2 or more) from the newest board only.
    void UnrecordNewest();
    // Adds to the record being written, which goes into the log in one piece.
    void Append(const void* data, std::size_t bytes);
    void WriteRecord(Snapshot& entry);
    void ReleaseScratch();
    const std::byte* LogOf(const Snapshot& entry) const {
        return entry.LogBytes() == 0 ? nullptr : log_.At({entry.logBlock, entry.logOffset});
    }

    ByteLog log_;
    std::vector<std::byte> record_;
    std::vector<BoardRecord> keyframes_;  // entries 0 and 1, whole
    std::array<engine::GridCells, kLayers> newest_;
    std::array<std::uint64_t, kLayers> newestRevision_{};
    std::array<PosDirList, 2> newestArms_;
    std::vector<CellPos> cells_;  // scratch
    std::vector<ReadChange> read_;
    std::vector<TileTransform> others_;
};

}  // namespace halfway
