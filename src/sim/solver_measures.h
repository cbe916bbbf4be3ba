#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "level_format/level_data.h"
#include "sim/solver.h"

namespace halfway::sim {

// What a solution does besides walking, in the order reported.
enum class Mechanic {
    PushBlock,      // a step pushes a block
    PushBase,       // a step pushes the other hand's base, dragging its arm
    HoldButton,     // a hold button is pressed or let go
    ToggleButton,   // something arrives on a toggle button
    Cut,            // a closing door cuts an arm
    PushCutHand,    // a step pushes a cut-off hand
    ForcedRestart,  // a step forces the level back to its start
};
inline constexpr std::size_t kMechanicCount = 7;

// "push a block", as docs/solve.md names them.
const char* MechanicName(Mechanic m);
// "push_block", as `solve --json` writes them.
const char* MechanicKey(Mechanic m);

using Mechanics = std::array<bool, kMechanicCount>;

// What the shortest solution is like, and the board graph around it: the
// measures that tell a deep level from a long one (docs/solve.md defines
// each).
struct SolveMeasures {
    int handSwitches = 0;
    int longestRun = 0;
    bool oneHand = false;
    // Shortest solutions, as distinct sequences of steps, counted up to
    // kSolutionCountCap. Unset when the search stopped before it had tried
    // every board nearer the start than the meeting.
    std::optional<std::size_t> optimalSolutions;
    // Every board reachable was stored: reachable and deadStates are exact.
    // Otherwise reachable is a lower bound and deadStates unknown.
    bool complete = false;
    std::size_t reachable = 0;
    std::optional<std::size_t> deadStates;
    Mechanics mechanics{};

    double DeadShare() const;
    std::size_t MechanicCount() const;
    // "push a block, cut"
    std::string MechanicList() const;
};

inline constexpr std::size_t kSolutionCountCap = 100;

struct Measured {
    SolveResult result;                     // the shortest solution, as Solve finds it
    std::optional<SolveMeasures> measures;  // set when a solution was found
};

// Searches every board the level can reach (at most options.maxStates),
// finds the shortest solution on the way, and measures it. The same rules
// as Solve; options.onStep and options.prepare are honoured.
Measured Measure(const LevelData& level, SolveOptions options = {});

// The parts of the measures that follow from the solution alone.
void MeasureRuns(const std::vector<SolveStep>& steps, SolveMeasures& out);

// The mechanics a solution uses, found by playing it through the sim step
// by step and looking at what each step did.
Mechanics MechanicsOf(const LevelData& level, const std::vector<SolveStep>& steps);

}  // namespace halfway::sim
