#include "sim/hint.h"

#include "board/level.h"
#include "engine/scene/scene_object.h"
#include "scene/process_state.h"
#include "undo/step_stack.h"

namespace halfway::sim {

HintResult HintFrom(const LevelData& data, const BoardRecord& board, std::size_t maxStates) {
    const ClassWideEventsSetAside quiet;
    SolveOptions options;
    options.maxStates = maxStates;
    options.prepare = [&board](Level& level) {
        if (StepStack* stack = level.Owner().GetComponent<StepStack>()) stack->Restore(board);
    };
    const SolveResult solved = Solve(data, options);
    HintResult result;
    result.limitHit = solved.limitHit;
    if (solved.solvable && !solved.steps.empty()) {
        result.next = solved.steps.front();
        result.stepsLeft = solved.steps.size();
    }
    return result;
}

std::string DescribeStep(const SolveStep& step) {
    static constexpr const char* kWays[] = {"up", "down", "left", "right"};
    return std::string("move the ") + (step.left ? "left" : "right") + " hand " + kWays[step.direction & 3];
}

}  // namespace halfway::sim
