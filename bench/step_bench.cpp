// One step of play on the largest shipped board, set against the cheapest a
// step could conceivably be: one memcpy of the whole board state. Both are
// timed in the same iterations, so the machine's noise hits them alike.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "board/level.h"
#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "hands/hand_movement.h"
#include "level_format/level_file.h"
#include "sim/sim_session.h"
#include "undo/step_stack.h"

namespace {

using Clock = std::chrono::steady_clock;

// 13 by 8, the largest shipped area (19-cut-the-retreat is the same size).
constexpr const char* kLevel = HALFWAY_SOURCE_DIR "/levels/23-meet.level";

double Nanoseconds(Clock::duration d) { return std::chrono::duration<double, std::nano>(d).count(); }

void BM_StepAgainstBoardCopy(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    const auto loaded = halfway::LoadLevelFile(kLevel);
    if (!loaded) throw std::runtime_error(loaded.error);
    halfway::sim::Session session(*loaded.level);
    halfway::Level& level = session.GetLevel();
    halfway::HandMovement& hand = *level.handLeft;
    halfway::StepStack& stack = *level.Owner().GetComponent<halfway::StepStack>();

    // Every layer's cells and both arm lists at their longest here.
    const std::size_t bytes =
        level.handTilemap->Cells().Bytes() + level.elementTilemap->Cells().Bytes() +
        level.buttonTilemap->Cells().Bytes() +
        (level.handLeft->maxLength + level.handRight->maxLength + 4) * sizeof(halfway::PositionDirection);
    std::vector<std::byte> from(bytes, std::byte{1});
    std::vector<std::byte> to(bytes);

    constexpr int kSteps = 64;  // out and back, so the hand ends each batch at home
    double stepNs = 0;
    double copyNs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kSteps / 2; ++i) {
            if (!hand.MoveHand({1, 0}) || !hand.MoveHand({-1, 0})) throw std::runtime_error("step refused");
        }
        const auto t1 = Clock::now();
        for (int i = 0; i < kSteps; ++i) {
            std::memcpy(to.data(), from.data(), bytes);
            benchmark::DoNotOptimize(to.data());
            benchmark::ClobberMemory();
        }
        const auto t2 = Clock::now();
        stepNs += Nanoseconds(t1 - t0);
        copyNs += Nanoseconds(t2 - t1);
        state.PauseTiming();
        stack.ForgetNewerThan(2);
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations()) * kSteps;
    state.counters["step_ns"] = stepNs / n;
    state.counters["board_copy_ns"] = copyNs / n;
    state.counters["step_per_copy"] = stepNs / copyNs;
    state.counters["board_bytes"] = static_cast<double>(bytes);
    state.SetItemsProcessed(static_cast<std::int64_t>(n));
}
BENCHMARK(BM_StepAgainstBoardCopy);

}  // namespace
