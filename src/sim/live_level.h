#pragma once

#include <array>
#include <memory>

#include "engine/event/connection.h"
#include "engine/headless/headless_backend.h"
#include "level_format/level_data.h"
#include "sim/solver.h"

namespace halfway {
struct GameContext;
class HandMovement;
class Level;
class StepStack;
}  // namespace halfway

namespace halfway::sim {

class LiveLevel;

// The meeting is only ever heard, never seen on the board by a search.
class MeetingWatch {
public:
    explicit MeetingWatch(LiveLevel& live);
    MeetingWatch(const MeetingWatch&) = delete;
    MeetingWatch& operator=(const MeetingWatch&) = delete;

    bool met = false;

private:
    void OnMet() { met = true; }
    engine::Connection heard_;
};

// A private copy of one level, built headless, that a search plays its
// steps on. It is a game of its own: its scene holds its own context, so
// nothing it does reaches another game, and another game's listeners never
// hear it.
class LiveLevel {
public:
    LiveLevel(const LevelData& data, const SolveOptions& options);
    ~LiveLevel();
    LiveLevel(const LiveLevel&) = delete;
    LiveLevel& operator=(const LiveLevel&) = delete;

    Level& Board() { return *level_; }
    HandMovement& Hand(bool left);
    engine::Scene& GetScene() { return backend_->GetScene(); }
    // Its own game's flags and events.
    GameContext& Game();

    // True while the board is still moving (a cut arm going, a restart
    // waiting): its search runs frames until it rests.
    bool Busy();
    void Frame() { backend_->Step(); }
    // Frames a board may take to come to rest before it counts as stuck.
    int SettleFrames() const { return settleFrames_; }
    // Stops whatever is still running, so it cannot reach into the next board.
    void GiveUpSettling();

    // The undo list as play would have it before a step, kept short. A
    // forced restart inside a step goes back to entry 1 only when there are
    // three or more entries, which in play is after the first step; so the
    // start's own steps see its two, and every later board sees a third, the
    // newest, which the next step's entry is recorded against.
    void PrepareSnapshots(bool fromStart);

private:
    std::unique_ptr<engine::HeadlessBackend> backend_;
    int settleFrames_;
    Level* level_ = nullptr;
    StepStack* stack_ = nullptr;
};

}  // namespace halfway::sim
