#pragma once

#include <array>
#include <memory>
#include <string>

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

    // True once the rules have nothing more to do before the next step: no
    // cut arm still going, no controls waiting to come back after a cut,
    // controls on. Its search runs frames exactly until then.
    bool Settled();
    void Frame() { backend_->Step(); }
    // Frames past which a board still moving is a fault in the rules, not a
    // slow board: twice the longest a cut can take (both arms going one after
    // the other, a restart waiting for controls). Only a guard.
    int SettleCap() const { return settleCap_; }
    // Says once per level that a board hit the cap.
    void ReportUnsettled();
    // Stops whatever of a cut is still running, so it cannot reach into the
    // next board (after the hands met, or past the cap).
    void StopMoving();

    // The undo list as play would have it before a step, kept short. A
    // forced restart inside a step goes back to entry 1 only when there are
    // three or more entries, which in play is after the first step; so the
    // start's own steps see its two, and every later board sees a third, the
    // newest, which the next step's entry is recorded against.
    void PrepareSnapshots(bool fromStart);

private:
    std::string name_;
    std::unique_ptr<engine::HeadlessBackend> backend_;
    int settleCap_;
    bool reportedUnsettled_ = false;
    Level* level_ = nullptr;
    StepStack* stack_ = nullptr;
};

}  // namespace halfway::sim
