// The costs that a step of play and the solver pay: one full move step, and
// the push of the other hand's base that drags its whole arm.
#include <benchmark/benchmark.h>

#include <string>

#include "board/level.h"
#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "hands/hand_movement.h"
#include "level_format/level_file.h"
#include "sim/sim_session.h"
#include "undo/step_stack.h"

namespace {

using halfway::HandMovement;

// A 24 by 16 room: the size of the largest shipped boards.
std::string Room(const char* hands, int leftLength, int rightLength, const char* leftDir, const char* rightDir) {
    // The text is a header with each hand's direction and length, then 16 map lines: a wall, the
    // rows from 14 down to 1, and a wall.
    std::string text = "name: bench\nleft: " + std::string(leftDir) + " " + std::to_string(leftLength) +
                       "\nright: " + rightDir + " " + std::to_string(rightLength) + "\nmap:\n";
    text += std::string(24, '#') + "\n";
    for (int row = 14; row >= 1; --row) {
        std::string line = "#" + std::string(22, '.') + "#";
        // The hands overwrite the start of the line, so the string must carry its own left wall,
        // and the row stays 24 characters wide: "#L.R" puts L in column 1 and R in column 3.
        if (row == 8) line.replace(0, std::string(hands).size(), hands);
        text += line + "\n";
    }
    text += std::string(24, '#') + "\n";
    return text;
}

std::unique_ptr<halfway::sim::Session> Start(const std::string& text) {
    engine::Log::SetEchoToStderr(false);
    const auto loaded = halfway::ParseLevel(text, "bench.level");
    if (!loaded) throw std::runtime_error(loaded.error);
    return std::make_unique<halfway::sim::Session>(*loaded.level);
}

void BM_MoveStep(benchmark::State& state) {
    auto session = Start(Room("#L.............R", 20, 3, "right", "up"));
    HandMovement& hand = *session->GetLevel().handLeft;
    halfway::StepStack& stack = *session->GetLevel().Owner().GetComponent<halfway::StepStack>();
    int steps = 0;
    for (auto _ : state) {
        // Out and back: each is a whole step with its button check and snapshot.
        benchmark::DoNotOptimize(hand.MoveHand({1, 0}));
        benchmark::DoNotOptimize(hand.MoveHand({-1, 0}));
        // Steps pile up on the undo stack, so it is cut back every 512 round trips with the clock
        // stopped. Pausing has a cost of its own, which doing it rarely keeps small.
        if (++steps % 512 == 0) {
            state.PauseTiming();
            stack.ForgetNewerThan(2);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_MoveStep);

void BM_PushBaseWithTwentyCellArm(benchmark::State& state) {
    auto session = Start(Room("#L.R", 5, 30, "right", "right"));
    halfway::Level& level = session->GetLevel();
    HandMovement& left = *level.handLeft;
    HandMovement& right = *level.handRight;
    // Snake the right arm out to twenty cells: right 8, up 4, left 6, down 2.
    for (auto [dir, count] : {std::pair{engine::Vec2{1, 0}, 8},
                              {engine::Vec2{0, 1}, 4},
                              {engine::Vec2{-1, 0}, 6},
                              {engine::Vec2{0, -1}, 2}}) {
        for (int i = 0; i < count; ++i) right.MoveHand(dir);
    }
    // The results of the moves above are ignored, so this is what catches a refused one: 8 + 4 + 6
    // + 2 = 20 moves must leave 22 entries. With a shorter arm the loop would time a different
    // push.
    if (right.posDirSteps.size() != 22) throw std::runtime_error("the arm did not grow as planned");

    // These are copies, taken once the arm has grown, because the push changes the originals.
    const engine::GridCells board = level.handTilemap->Cells();
    const auto leftSteps = left.posDirSteps;
    const auto rightSteps = right.posDirSteps;
    const auto leftCell = left.currentHandPos;
    const auto rightCell = right.currentHandPos;
    const int leftLength = left.lengthRemaining;
    const engine::Vec3 rightAt = right.Owner().LocalPosition();
    halfway::StepStack& stack = *level.Owner().GetComponent<halfway::StepStack>();
    const std::size_t snapshots = stack.snapshots.size();

    for (auto _ : state) {
        if (!left.MoveHand({1, 0})) throw std::runtime_error("the push was refused");
        // Restoring is untimed and lets each iteration make the same push. Without it the next
        // push would start from the board the last one left, and a refused push throws. If a push
        // comes to change more state, that must be saved and put back here too.
        state.PauseTiming();
        level.handTilemap->SetCells(board);
        left.posDirSteps = leftSteps;
        right.posDirSteps = rightSteps;
        left.currentHandPos = leftCell;
        right.currentHandPos = rightCell;
        left.lengthRemaining = leftLength;
        right.Owner().SetLocalPosition(rightAt);
        // The count was taken after the arm grew, so the stack goes back to that size and does not
        // grow with the iterations.
        stack.ForgetNewerThan(snapshots);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PushBaseWithTwentyCellArm);

}  // namespace
