#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "board/game_types.h"
#include "undo/snapshot.h"

namespace engine {
struct InputCallbackContext;
}

namespace halfway {

class HandMovement;
class Level;
class PlayerActions;

// The level's undo list: one snapshot of the whole board per step, oldest
// first. Entry 0 is the board after the first hand started; entry 1 the
// level's starting state, to which a restart returns.
class StepStack : public Component {
public:
    static constexpr std::string_view kTypeName = "StepStack";

    StepStack();
    ~StepStack() override;

    Ref<Level> level;  // looked up on the same object each time it is enabled
    std::unique_ptr<PlayerActions> inputActions;
    std::vector<Snapshot> snapshots;
    bool canRestart = true;  // false while a cut arm is being removed
    bool resetting = false;  // true while a restart restores; silences the undo sound
    // Arm removals under way in this level; controls return with the last.
    int armRemovalsRunning = 0;

    // Demands an immediate restart of the level.
    static inline GameEvent<> ForceRestart;

    void TakeSnapshot();
    void RemoveLastSnapshot();
    void GoBackOne();
    // Puts the board of `target` back. With `everyLayer`, layers are written
    // even when their revision matches (a snapshot from another board).
    void Restore(const Snapshot& target, bool everyLayer);
    void GoBackToFirstSnapshot();
    void ActuallyRestart();
    void DoRestartLevel();
    void GoBackOneSnapshot(const engine::InputCallbackContext& ctx);
    void RestartLevel(const engine::InputCallbackContext& ctx);
    void ClearSnapshots() { snapshots.clear(); }
    bool CutHandExists() const;
    // Memory the undo list holds: the list itself, each snapshot's own data,
    // and every layer record once however many snapshots share it.
    std::size_t Bytes() const;

    static std::vector<TileData> GetTileDataFromTilemap(const GridLayer& layer);
    static void PutTileDataIntoTilemap(const std::vector<TileData>& tiles, GridLayer& layer);
    static PosDirList CopyPosDirList(const PosDirList& list) { return list; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    HandData RecordHand(const HandMovement& hand) const;
    void RestoreHand(HandMovement& hand, const HandData& data) const;
    // The layer's record: the previous snapshot's when the layer has not changed since.
    std::shared_ptr<const LayerRecord> RecordLayer(const GridLayer& layer,
                                                   std::shared_ptr<const LayerRecord> Snapshot::*slot) const;
};

}  // namespace halfway
