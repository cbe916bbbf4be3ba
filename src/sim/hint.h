#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "level_format/level_data.h"
#include "sim/board_search.h"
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

// A search for the next step from `board` (the live level's latest board,
// StepStack::LatestBoard) on a copy of the level built from `data`, run a
// stretch at a time between the live game's frames; the game hears nothing
// of it and its board is not touched (BoardSearch).
class HintSearch {
public:
    HintSearch(const LevelData& data, BoardRecord board, std::size_t maxStates = kHintMaxStates);
    HintSearch(const HintSearch&) = delete;
    HintSearch& operator=(const HintSearch&) = delete;

    // Runs at most `tries` tries (as BoardSearch::Advance counts them);
    // true once the hint is known.
    bool Advance(std::size_t tries);
    bool Done() const { return search_.Done(); }
    // Final once Done.
    const HintResult& Result() const { return result_; }
    std::size_t TriesRun() const { return search_.TriesRun(); }
    std::size_t FramesRun() const { return search_.FramesRun(); }

private:
    BoardRecord board_;  // put on the search's level once it has started
    BoardSearch search_;
    HintResult result_;
};

// The hint from `board` in one go: a HintSearch advanced until done.
HintResult HintFrom(const LevelData& data, const BoardRecord& board, std::size_t maxStates = kHintMaxStates);

// "move the left hand right"
std::string DescribeStep(const SolveStep& step);

}  // namespace halfway::sim
