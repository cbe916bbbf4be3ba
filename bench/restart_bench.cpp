// A restart after a very long attempt: a million steps recorded in the undo
// list, then back to the level's start. Beside it, in the same iterations,
// what handing the list's memory back would cost: freeing as many blocks of
// the list's size, which the restart used to do.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/game_context.h"
#include "board/level.h"
#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "flow/level_controller.h"
#include "hands/hand_movement.h"
#include "level_format/level_file.h"
#include "sim/sim_session.h"
#include "undo/block_storage.h"
#include "undo/step_stack.h"

namespace {

constexpr int kInputs = 1000000;
// The largest shipped board by area, whose left hand steps right and back.
constexpr const char* kLevel = HALFWAY_SOURCE_DIR "/levels/23-meet.level";

struct Attempt {
    std::unique_ptr<halfway::sim::Session> session;
    halfway::HandMovement* hand = nullptr;
    halfway::StepStack* stack = nullptr;
    engine::CellPos home;

    Attempt() {
        engine::Log::SetEchoToStderr(false);
        const auto loaded = halfway::LoadLevelFile(kLevel);
        if (!loaded) throw std::runtime_error(loaded.error);
        session = std::make_unique<halfway::sim::Session>(*loaded.level);
        hand = session->GetLevel().handLeft.Get();
        stack = session->GetLevel().Owner().GetComponent<halfway::StepStack>();
        home = hand->currentHandPos;
        if (!halfway::GameContext::Of(session->Backend().GetScene()).levelController.controlsEnabled)
            throw std::runtime_error("the level did not start");
    }

    // Every input a step: out from the first cell, or back into it.
    void Play(int inputs) {
        for (int i = 0; i < inputs; ++i) {
            const bool out = hand->currentHandPos == home;
            if (!hand->MoveHand(out ? engine::Vec2{1, 0} : engine::Vec2{-1, 0}))
                throw std::runtime_error("step refused");
        }
    }
};

void BM_RestartAfterMillionInputs(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Attempt a;
    double restartUs = 0;
    double freeUs = 0;
    std::size_t listBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        a.Play(kInputs);
        listBytes = a.stack->Bytes();
        // As many blocks as the list holds, to free as the old restart did.
        std::vector<std::unique_ptr<std::byte[]>> blocks(listBytes / halfway::kBlockBytes);
        for (auto& b : blocks) b.reset(new std::byte[halfway::kBlockBytes]);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        a.stack->GoBackToFirstSnapshot();
        const auto t1 = Clock::now();
        blocks.clear();
        const auto t2 = Clock::now();
        restartUs += std::chrono::duration<double, std::micro>(t1 - t0).count();
        freeUs += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    if (a.stack->snapshots.size() != 2) state.SkipWithError("the restart left steps behind");
    const double n = static_cast<double>(state.iterations());
    state.counters["restart_us"] = restartUs / n;
    state.counters["free_blocks_us"] = freeUs / n;
    state.counters["free_per_restart"] = freeUs / restartUs;
    state.counters["list_MB"] = static_cast<double>(listBytes) / 1e6;
}
BENCHMARK(BM_RestartAfterMillionInputs)->Unit(benchmark::kMicrosecond)->Iterations(3);

}  // namespace
