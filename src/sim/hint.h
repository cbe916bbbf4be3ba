#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "scene/level_data.h"
#include "sim/solver.h"
#include "undo/snapshot.h"

namespace halfway::sim {

struct HintResult {
    std::optional<SolveStep> next;  // the first step of a shortest way on; none: no way on
    bool limitHit = false;          // gave up before knowing
    std::size_t stepsLeft = 0;      // of that shortest way
};

// Boards a hint looks through before giving up.
inline constexpr std::size_t kHintMaxStates = 300'000;

// Searches from `board` (the live level's latest board, StepStack::LatestBoard)
// on a copy of the level built from `data`, with the live game's listeners set
// aside, so the game hears nothing of it.
HintResult HintFrom(const LevelData& data, const BoardRecord& board, std::size_t maxStates = kHintMaxStates);

// "move the left hand right"
std::string DescribeStep(const SolveStep& step);

}  // namespace halfway::sim
