// Putting boards back from the undo list: undo, restart, and whole boards.
#include <algorithm>
#include <unordered_set>

#include "board/level.h"
#include "buttons/button_listener.h"
#include "engine/scene/scene_object.h"
#include "hands/hand_movement.h"
#include "undo/cell_writes.h"
#include "undo/step_stack.h"

namespace halfway {

using namespace undo_cells;

// ---------------------------------------------------- putting boards back

void StepStack::NewestFromWholeBoard(std::size_t index) {
    // Sets newest_ and the arms to a stored board without touching the live cells.
    const BoardRecord& whole = keyframes_[index];
    const LayerRecord* records[] = {whole.handTilemapSnapshot.get(), whole.elementTilemapSnapshot.get(),
                                    whole.buttonTilemapSnapshot.get()};
    const auto layers = Layers();
    for (std::size_t l = 0; l < kLayers; ++l) {
        records[l]->PutInto(newest_[l]);
        // The live layer may now differ from newest_ anywhere, so the next recording has to
        // compare it whole. The all-ones revision stands for "unknown" and keeps that recording
        // from returning early.
        layers[l]->TouchAll();
        newestRevision_[l] = ~std::uint64_t{0};
    }
    newestArms_[0] = whole.leftHandData.handPosDirList;
    newestArms_[1] = whole.rightHandData.handPosDirList;
}

// Takes the last entry off and rolls newest_ and newestArms_ back by its "before" halves. The live
// board keeps its cells; BackTo changes those itself.
void StepStack::UnrecordNewest() {
    const Snapshot popped = snapshots.back();
    snapshots.pop_back();
    if (!keepsSteps) return;
    if (snapshots.size() == 2) {
        // Entry 2 may have been moved there by TrimToStart: its "before" is not entry 1's.
        log_.CutTo({popped.logBlock, popped.logOffset});
        NewestFromWholeBoard(1);
        return;
    }
    ReadChanges(popped, read_);
    const auto layers = Layers();
    for (const ReadChange& r : read_) {
        const CellPos p{r.cell.x, r.cell.y, 0};
        PutCell(newest_[r.cell.layer], p, r.cell.before, r.cell.turnBefore, r.otherBefore);
        // The live cell may no longer match newest_, so it is marked for the next comparison.
        layers[r.cell.layer]->Touch(p);
        newestRevision_[r.cell.layer] = ~std::uint64_t{0};
    }
    const std::byte* arms = ArmsOf(popped);
    for (std::size_t h = 0; h < 2; ++h) {
        const ArmChange& c = h == 0 ? popped.leftArm : popped.rightArm;
        PosDirList& list = newestArms_[h];
        // With keep 2, before 1 and after 2, a list of four is cut to two steps and gets one old
        // step back, leaving three.
        list.erase(list.begin() + c.keep, list.end());
        for (std::uint32_t i = 0; i < c.before; ++i) list.push_back(ReadStep(arms + i * sizeof(PositionDirection)));
        // Steps over both halves of the left arm to reach the right arm's steps.
        arms += (c.before + c.after) * sizeof(PositionDirection);
    }
    log_.CutTo({popped.logBlock, popped.logOffset});
}

void StepStack::RestoreHand(HandMovement& hand, const HandState& state, Vec3 basePosition) const {
    // A removal still under way belongs to the arm being replaced, so it is stopped before the new
    // state goes in.
    hand.CancelArmRemoval();
    hand.Owner().SetWorldPosition(basePosition);
    hand.state = state;
    hand.UpdateLengthText();
}

// Writes a whole board over the live one but leaves the undo list and newest_ alone; bringing
// those in line is up to the caller.
void StepStack::PutBoard(const BoardRecord& board) {
    Level& live = *level;
    if (ButtonListener* listener = live.buttonListener.Get()) {
        auto& buttons = listener->levelButtons;
        // The board may come from another level with a different number of buttons, so the shorter
        // list sets the limit.
        for (std::size_t i = 0; i < buttons.size() && i < board.levelButtons.size(); ++i) {
            buttons[i].isPressed = board.levelButtons[i] != 0;
        }
    }
    board.handTilemapSnapshot->PutInto(*live.handTilemap);
    board.elementTilemapSnapshot->PutInto(*live.elementTilemap);
    board.buttonTilemapSnapshot->PutInto(*live.buttonTilemap);
    const HandData* hands[] = {&board.leftHandData, &board.rightHandData};
    HandMovement* handsLive[] = {live.handLeft.Get(), live.handRight.Get()};
    for (std::size_t h = 0; h < 2; ++h) {
        RestoreHand(*handsLive[h], hands[h]->State(), hands[h]->basePosition);
    }
}

// Entries 0 and 1 can be reached from anywhere, because they have whole boards. From 2 up it goes
// back exactly one entry, so target must be the one just before the newest.
void StepStack::BackTo(std::size_t target) {
    Level& board = *level;
    if (target < 2) {
        // Target 0 leaves one entry and one stored board, target 1 leaves two of each.
        snapshots.resize(target + 1);
        log_.Clear();
        keyframes_.erase(keyframes_.begin() + static_cast<std::ptrdiff_t>(target + 1), keyframes_.end());
        PutBoard(keyframes_[target]);
        NewestFromLive();
    } else {
        // The live board may have moved on since the newest entry (a cut
        // arm going): back to that entry first, then one step back.
        const auto layers = Layers();
        for (std::size_t l = 0; l < kLayers; ++l) {
            GridLayer& layer = *layers[l];
            if (layer.Revision() == newestRevision_[l]) continue;
            cells_.clear();
            if (layer.TouchedAll()) {
                engine::GridCells::Differences(layer.Cells(), newest_[l], cells_);
            } else {
                cells_.assign(layer.Touched().begin(), layer.Touched().end());
            }
            // Repeats in the list do no harm here: once a cell is copied, a second visit finds it
            // equal and skips it.
            for (CellPos p : cells_) {
                if (!layer.Cells().SameCell(p, newest_[l])) CopyCell(layer, p, newest_[l]);
            }
        }
        // The live layers get the "before" cells while the entry still exists, then UnrecordNewest
        // does the same to newest_. It refills read_ and others_, so this loop has to be finished
        // by then.
        const Snapshot popped = snapshots.back();
        ReadChanges(popped, read_);
        for (const ReadChange& r : read_) {
            const CellPos p{r.cell.x, r.cell.y, 0};
            PutCell(*layers[r.cell.layer], p, r.cell.before, r.cell.turnBefore, r.otherBefore);
        }
        UnrecordNewest();
        for (std::size_t l = 0; l < kLayers; ++l) {
            // The writes above left touched marks and an unknown revision. Clearing them lets the
            // next step log only its own changes.
            layers[l]->ForgetTouched();
            // The layer and the newest board are the same cells, though perhaps not the same layout.
            newestRevision_[l] = layers[l]->Revision();
        }
        const Snapshot& now = snapshots.back();
        if (ButtonListener* listener = board.buttonListener.Get()) {
            const std::byte* pressed = PressedOf(now);
            auto& buttons = listener->levelButtons;
            for (std::size_t i = 0; i < buttons.size() && i < now.pressedCount; ++i) {
                buttons[i].isPressed = pressed[i] != std::byte{0};
            }
        }
        const HandEntry* entries[] = {&now.leftHandData, &now.rightHandData};
        HandMovement* handsLive[] = {board.handLeft.Get(), board.handRight.Get()};
        for (std::size_t h = 0; h < 2; ++h) {
            // newestArms_ was rolled back in UnrecordNewest, so it now holds the arms of the entry
            // being restored.
            RestoreHand(*handsLive[h], {entries[h]->transform, entries[h]->lengthRemaining, newestArms_[h]},
                        entries[h]->basePosition);
        }
    }
    // RestoreHand cancelled the removals of both hands, so none is left to count.
    armRemovalsRunning = 0;
    if (ButtonListener* listener = board.buttonListener.Get()) listener->UpdateButtonStates();
}

// An empty list gives the live board, one or two entries give the stored board, and a longer list
// builds one from newest_. In the last two cases later changes to the live board do not show.
BoardRecord StepStack::LatestBoard() const {
    if (snapshots.empty()) return RecordLive();
    if (snapshots.size() <= 2) return keyframes_[snapshots.size() - 1];
    const Snapshot& now = snapshots.back();
    std::vector<std::uint8_t> pressed(now.pressedCount);
    const std::byte* flags = PressedOf(now);
    for (std::size_t i = 0; i < pressed.size(); ++i) pressed[i] = static_cast<std::uint8_t>(flags[i]);
    const auto hand = [&](const HandEntry& s, const PosDirList& steps) {
        return HandData(s.transform, s.basePosition, s.lengthRemaining, steps);
    };
    return BoardRecord{LayerRecord::Record(newest_[0]),        LayerRecord::Record(newest_[1]),
                       LayerRecord::Record(newest_[2]),        std::move(pressed),
                       hand(now.leftHandData, newestArms_[0]), hand(now.rightHandData, newestArms_[1])};
}

// Adds no entry and keeps newest_ as it was, so the next recorded step is compared with the last
// entry, not with this board.
void StepStack::Restore(const BoardRecord& board) {
    PutBoard(board);
    armRemovalsRunning = 0;
    if (ButtonListener* listener = level->buttonListener.Get()) listener->UpdateButtonStates();
}

// Cuts the list to entries 0 and 1, plus the newest as entry 2 if asked. With fewer than two
// entries it does nothing.
void StepStack::TrimToStart(bool keepNewest) {
    if (snapshots.size() < 2) return;
    if (!keepNewest || snapshots.size() == 2) {
        if (snapshots.size() > 2) {
            snapshots.resize(2);
            log_.Clear();
            NewestFromWholeBoard(1);
        }
        if (!keepNewest) return;
        // A copy of entry 1 as the third entry: no cells, the same arms.
        const BoardRecord& start = keyframes_[1];
        Snapshot copy = snapshots[1];
        // keep spans the whole arm with nothing replaced. The button flags are logged as well,
        // because entries past 1 have them read from the log.
        copy.leftArm.keep = static_cast<std::uint32_t>(start.leftHandData.handPosDirList.size());
        copy.rightArm.keep = static_cast<std::uint32_t>(start.rightHandData.handPosDirList.size());
        copy.pressedCount = static_cast<std::uint32_t>(start.levelButtons.size());
        record_.clear();
        Append(start.levelButtons.data(), start.levelButtons.size());
        WriteRecord(copy);
        snapshots.push_back(copy);
        return;
    }
    if (snapshots.size() == 3) return;
    // The newest's log moves down to where entry 2's began; its "before"
    // halves no longer describe entry 1, but an undo from entry 2 never reads them.
    Snapshot newest = snapshots.back();
    record_.clear();
    // Copied out first, because the cut below frees that space for the record about to be written.
    if (newest.LogBytes() > 0) record_.assign(LogOf(newest), LogOf(newest) + newest.LogBytes());
    log_.CutTo({snapshots[2].logBlock, snapshots[2].logOffset});
    // Gives the local copy its new place in the log, so it must run before the copy is pushed.
    WriteRecord(newest);
    snapshots.resize(2);
    snapshots.push_back(newest);
}

void StepStack::ForgetNewerThan(std::size_t count) {
    // Entries 0 and 1 stay whatever the count. With seven entries and a count of 5, two are
    // unrecorded, newest first, as each one's "before" halves apply only to the board it left.
    count = std::max<std::size_t>(count, 2);
    while (snapshots.size() > count) UnrecordNewest();
}

std::size_t StepStack::Bytes() const {
    std::size_t bytes = sizeof(StepStack) + snapshots.Bytes() + log_.Bytes() + record_.capacity() +
                        keyframes_.capacity() * sizeof(BoardRecord);
    // Entries 0 and 1 may share a layer record, which must be counted once.
    std::unordered_set<const LayerRecord*> counted;
    for (const BoardRecord& k : keyframes_) {
        // The BoardRecord itself is already in the keyframes_ capacity above, so its size is taken
        // off here.
        bytes += k.BytesWithoutLayers() - sizeof(BoardRecord);
        for (const LayerRecord* r :
             {k.handTilemapSnapshot.get(), k.elementTilemapSnapshot.get(), k.buttonTilemapSnapshot.get()}) {
            if (counted.insert(r).second) bytes += r->Bytes();
        }
    }
    for (const engine::GridCells& n : newest_) bytes += n.Bytes();
    for (const PosDirList& arm : newestArms_) bytes += arm.capacity() * sizeof(PositionDirection);
    bytes += cells_.capacity() * sizeof(CellPos) + read_.capacity() * sizeof(ReadChange) +
             others_.capacity() * sizeof(TileTransform);
    return bytes;
}

}  // namespace halfway
