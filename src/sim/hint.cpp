/*
 * Finds the next step from a given board by running a BoardSearch that starts there instead of at
 * the level's start. HintSearch owns the board and copies the outcome into its result when the
 * search ends; HintFrom drives it to the end in one call.
 */
#include "sim/hint.h"

#include <limits>
#include <utility>

#include "board/level.h"
#include "engine/scene/scene_object.h"
#include "undo/step_stack.h"

namespace halfway::sim {
namespace {

// Keeps only the pointer, so the board must outlive the search: board_ is declared before search_,
// and HintSearch cannot be copied.
SolveOptions HintOptions(const BoardRecord* board, std::size_t maxStates) {
    SolveOptions options;
    options.maxStates = maxStates;
    options.prepare = [board](Level& level) {
        if (StepStack* stack = level.Owner().GetComponent<StepStack>()) stack->Restore(*board);
    };
    return options;
}

}  // namespace

HintSearch::HintSearch(const LevelData& data, BoardRecord board, std::size_t maxStates)
    : board_(std::move(board)), search_(data, HintOptions(&board_, maxStates)) {}

bool HintSearch::Advance(std::size_t tries) {
    if (search_.Done()) return true;
    if (!search_.Advance(tries)) return false;
    const SolveResult& solved = search_.Result();
    result_.limitHit = solved.limitHit;
    // A solution without steps leaves `next` empty.
    if (solved.solvable && !solved.steps.empty()) {
        result_.next = solved.steps.front();
        result_.stepsLeft = solved.steps.size();
    }
    return true;
}

HintResult HintFrom(const LevelData& data, const BoardRecord& board, std::size_t maxStates) {
    HintSearch search(data, board, maxStates);
    while (!search.Advance(std::numeric_limits<std::size_t>::max())) {
    }
    return search.Result();
}

std::string DescribeStep(const SolveStep& step) {
    static constexpr const char* kWays[] = {"up", "down", "left", "right"};
    return std::string("move the ") + (step.left ? "left" : "right") + " hand " + kWays[step.direction & 3];
}

}  // namespace halfway::sim
