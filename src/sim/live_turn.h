#pragma once

#include <mutex>

#include "setup/process_state.h"
#include "sim/live_level.h"

namespace engine {
class Scene;
}

namespace halfway::sim {

// A stretch of play on one private live level. The game's flags and events
// are still class-wide, so a live level only runs while it holds them: for
// the stretch its own flags and listeners are swapped in and its scene made
// active, and only one stretch in the process runs at a time, whatever
// thread it is on. This is the one place the search's workers wait for each
// other; once every live level owns its flags and events, the lock and the
// swaps go and nothing else changes.
class LiveTurn {
public:
    LiveTurn(HeldFlags& flags, ClassWideListeners& listeners, engine::Scene* scene);
    ~LiveTurn();
    LiveTurn(const LiveTurn&) = delete;
    LiveTurn& operator=(const LiveTurn&) = delete;

private:
    std::unique_lock<std::recursive_mutex> lock_;
    HeldFlags& flags_;
    ClassWideListeners& listeners_;
    engine::Scene* previous_;
};

}  // namespace halfway::sim
