#pragma once

#include <array>
#include <memory>

#include "engine/headless/headless_backend.h"
#include "scene/level_data.h"
#include "sim/solver.h"

namespace halfway {
class HandMovement;
class Level;
class StepStack;
}  // namespace halfway

namespace halfway::sim {

// The meeting is only ever heard, never seen on the board by a search.
class MeetingWatch {
public:
    MeetingWatch();
    ~MeetingWatch();
    MeetingWatch(const MeetingWatch&) = delete;
    MeetingWatch& operator=(const MeetingWatch&) = delete;

    bool met = false;

private:
    void OnMet() { met = true; }
};

// The class-wide flags the rules set as they play (a cut, a restart), as a
// level starts; put back afterwards, so a search leaves the game as it was.
class FlagsKept {
public:
    FlagsKept();
    ~FlagsKept();
    FlagsKept(const FlagsKept&) = delete;
    FlagsKept& operator=(const FlagsKept&) = delete;

private:
    std::array<bool, 6> kept_{};
};

// A private copy of one level, built headless, that a search plays its
// steps on. Made active while it lives; the scene that was active before
// is made active again afterwards.
class LiveLevel {
public:
    LiveLevel(const LevelData& data, const SolveOptions& options);
    ~LiveLevel();
    LiveLevel(const LiveLevel&) = delete;
    LiveLevel& operator=(const LiveLevel&) = delete;

    Level& Board() { return *level_; }
    HandMovement& Hand(bool left);

    // Frames run until the board is at rest: 0 when it already was, -1 when
    // it did not come to rest in time.
    int Settle();

    // The undo list as play would have it before a step, kept short. A
    // forced restart inside a step goes back to entry 1 only when there are
    // three or more entries, which in play is after the first step; so the
    // start's own steps see its two, and every later board sees a third, the
    // newest, which the next step's entry is recorded against.
    void PrepareSnapshots(bool fromStart);

private:
    engine::Scene* previous_;  // made active again afterwards
    std::unique_ptr<engine::HeadlessBackend> backend_;
    int settleFrames_;
    Level* level_ = nullptr;
    StepStack* stack_ = nullptr;
};

}  // namespace halfway::sim
