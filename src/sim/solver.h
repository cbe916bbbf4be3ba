#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/headless/headless_backend.h"
#include "level_format/level_data.h"

namespace halfway {
class Level;
}

namespace halfway::sim {

// One step of a solution: a move the rules accepted.
struct SolveStep {
    bool left = true;
    int direction = 0;     // 0 up, 1 down, 2 left, 3 right
    bool settles = false;  // the board kept moving after it (a cut or a restart)

    bool operator==(const SolveStep&) const = default;
};

struct SolveOptions {
    // Boards stored before the search gives up.
    std::size_t maxStates = 2'000'000;
    float frameTime = engine::HeadlessBackend::kDefaultFrameTime;
    // Called after every step the search takes, once the board is at rest,
    // with the steps that lead there from the start: lets a test hold each
    // step to what play does.
    std::function<void(const std::vector<SolveStep>& path, Level& board)> onStep;
    // Called once the level has started and settled, before the search: may
    // put another board on it (the board a player has reached), which the
    // search then starts from.
    std::function<void(Level& board)> prepare;
    // Set: the search goes on past the first meeting until every board it can
    // reach is stored (or maxStates), and tells each step it takes between
    // boards by their indices in the order found; a meeting goes to kMeeting.
    // The shortest solution is the same one the search would stop at.
    bool exploreAll = false;
    // Worker threads, each with a live level of its own, that share each
    // breadth-first level of boards. The boards found, their order and the
    // solution are the same for any number. A search run in stretches
    // (BoardSearch::Advance with a bound) or with onStep uses one.
    unsigned threads = 1;
    std::function<void(std::uint32_t from, std::uint32_t to, const SolveStep& step)> onEdge;
};

// Where a step that makes the hands meet leads, for SolveOptions::onEdge.
inline constexpr std::uint32_t kMeeting = 0xFFFFFFFFu;

struct SolveResult {
    bool solvable = false;
    bool limitHit = false;  // the search stopped at maxStates, not at its end
    std::vector<SolveStep> steps;
    std::size_t states = 0;            // distinct boards found, the start included
    std::size_t statesAtSolution = 0;  // of which found by the time the shortest solution was
    // Boards whose every step had been tried when the search stopped: all of
    // them unless it stopped early (at the meeting, or at maxStates).
    std::size_t expanded = 0;
    std::size_t unstorable = 0;  // boards reached but skipped, as too odd to encode
    std::size_t unsettled = 0;   // steps whose board never came to rest: a fault in the rules
    std::size_t stateBytes = 0;  // memory the stored boards took at the end
    std::size_t boardBytes = 0;  // of which the boards themselves
    double seconds = 0.0;

    std::string Script() const;
};

// Steps as a sim script (docs/sim.md): one "left DIR" or "right DIR" line a
// step, and "settle" after a step that needs the board to come to rest
// first. No line break after the last line.
std::string ScriptOf(const std::vector<SolveStep>& steps);

// Searches breadth-first for a shortest way to make the hands meet, running
// the game's own rules headless: every step is a real MoveHand on a live
// level, restored to the board being expanded before each try.
SolveResult Solve(const LevelData& level, const SolveOptions& options = {});

// The process's peak resident memory so far, where the system tells it.
std::optional<std::size_t> PeakResidentBytes();

}  // namespace halfway::sim
