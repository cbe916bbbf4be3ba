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

class Level;
class PlayerActions;

// The level's undo list: one whole-board snapshot per step, oldest first.
class StepStack : public Component {
public:
    static constexpr std::string_view kTypeName = "StepStack";

    StepStack();
    ~StepStack() override;

    Ref<Level> level;  // looked up on the same object each time it is enabled
    std::unique_ptr<PlayerActions> inputActions;
    std::vector<Snapshot> snapshots;
    bool canRestart = true;
    bool resetting = false;

    // Demands an immediate restart of the level.
    static inline GameEvent<> ForceRestart;

    void TakeSnapshot();
    void RemoveLastSnapshot();
    void ClearSnapshots() { snapshots.clear(); }

    static std::vector<TileData> GetTileDataFromTilemap(const GridLayer& layer);
    static PosDirList CopyPosDirList(const PosDirList& list) { return list; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    HandData RecordHand(const class HandMovement& hand) const;
};

}  // namespace halfway
