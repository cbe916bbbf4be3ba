#pragma once

#include <cstdint>
#include <vector>

#include "scene/level_data.h"
#include "sim/solver.h"
#include "sim/state_store.h"

namespace halfway::sim {

// Every board reachable from a level's start, found breadth-first as the
// solver finds them, and where each of the eight tries from each board led.
struct BoardGraph {
    static constexpr int kTries = 8;  // try t: bit 2 the right hand, bits 0-1 the direction
    // A try the rules refused, or whose board was skipped (never at rest, too
    // odd to encode).
    static constexpr std::uint32_t kNowhere = 0xFFFFFFFFu;
    // A try that made the hands meet.
    static constexpr std::uint32_t kMeets = 0xFFFFFFFEu;

    StateStore boards;  // board 0 is the start
    // kTries per board: the board each try led to, stored or found again.
    std::vector<std::uint32_t> next;
    // Per board, a bit per try whose board kept moving after it.
    std::vector<std::uint8_t> settles;
    // The walk stopped at the state limit: boards past it are missing, and
    // ways through them too.
    bool limitHit = false;
    SolveResult counts;  // states, unstorable, unsettled, bytes, seconds

    std::uint32_t Next(std::uint32_t board, int t) const {
        return next[static_cast<std::size_t>(board) * kTries + static_cast<std::size_t>(t)];
    }
};

// Walks every board the solver would, from the level's start, to the end
// or to options.maxStates, without stopping at a meeting.
BoardGraph ExploreBoards(const LevelData& level, const SolveOptions& options = {});

}  // namespace halfway::sim
