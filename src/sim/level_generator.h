#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "level_format/level_data.h"
#include "sim/solver_measures.h"

namespace halfway::sim {

struct GenerateOptions {
    std::uint64_t seed = 1;
    int width = 10;  // the map, its wall border included
    int height = 8;
    std::size_t population = 12;
    std::size_t rounds = 20;
    std::size_t keep = 3;  // candidates returned, best first, no two solved alike
    // Boards each candidate's search may store: bounds the time a
    // candidate costs, and is the most "reachable" can say.
    std::size_t maxStates = 30'000;
    // Set: the search starts from this level (its size wins over width and
    // height) rather than from random boards, so a designer can polish one.
    std::optional<LevelData> from;
    // Set: candidates whose solution uses it score higher, the rest lower.
    std::optional<Mechanic> want;
    // Told after each round, with the best score so far.
    std::function<void(std::size_t round, double best)> onRound;
};

struct Candidate {
    std::string text;  // a level file
    double score = 0.0;
    std::size_t steps = 0;
    std::string solution;  // as a sim script
    SolveMeasures measures;
};

// Random boards, then rounds of mutation, each candidate scored by playing
// it with the solver: long enough, many changes of hand, short runs, few
// shortest solutions, a large board space and several mechanics score high
// (docs/generate.md). The same options always give the same candidates.
std::vector<Candidate> Generate(const GenerateOptions& options);

// The score a measured level gets; higher is better.
double ScoreOf(std::size_t steps, const SolveMeasures& m);

}  // namespace halfway::sim
