// What the undo list costs once a long attempt has filled it: a step that
// records one more snapshot, an undo, a restart, and the memory each step keeps.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/game_context.h"
#include "board/level.h"
#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "hands/hand_movement.h"
#include "large_level.h"
#include "level_format/level_file.h"
#include "sim/sim_session.h"
#include "undo/step_stack.h"

namespace {

using halfway::HandMovement;
using halfway::StepStack;

constexpr int kRecordedSteps = 10000;

enum class Board { Room, Large, Shipped };

// The largest shipped board by area (13 by 8; 19-cut-the-retreat is the same
// size), whose left hand steps right and back along its top corridor.
constexpr const char* kShippedLevel = HALFWAY_SOURCE_DIR "/levels/23-meet.level";

// The size of the largest shipped boards: a 24 by 16 room.
std::string RoomLevel() {
    std::string text = "name: room\nleft: right 20\nright: left 20\nmap:\n";
    text += std::string(24, '#') + "\n";
    for (int row = 14; row >= 1; --row) {
        std::string line = "#" + std::string(22, '.') + "#";
        if (row == 8) {
            line[1] = 'L';
            line[22] = 'R';
        }
        text += line + "\n";
    }
    return text + std::string(24, '#') + "\n";
}

// A level started headless, with its left hand ready to step out and back.
struct Fixture {
    std::unique_ptr<halfway::sim::Session> session;
    HandMovement* hand = nullptr;
    StepStack* stack = nullptr;
    engine::CellPos home;  // the hand's first cell

    explicit Fixture(Board board) {
        engine::Log::SetEchoToStderr(false);
        const auto loaded =
            board == Board::Shipped
                ? halfway::LoadLevelFile(kShippedLevel)
                : halfway::ParseLevel(board == Board::Room ? RoomLevel() : bench::Level64(), "bench.level");
        if (!loaded) throw std::runtime_error(loaded.error);
        session = std::make_unique<halfway::sim::Session>(*loaded.level);
        hand = session->GetLevel().handLeft.Get();
        stack = session->GetLevel().Owner().GetComponent<StepStack>();
        home = hand->currentHandPos;
        if (!halfway::Game(*hand).levelController.controlsEnabled) throw std::runtime_error("the level did not start");
    }

    // One accepted step: out from the first cell, or back into it.
    void Step() {
        const bool out = hand->currentHandPos == home;
        if (!hand->MoveHand(out ? engine::Vec2{1, 0} : engine::Vec2{-1, 0})) throw std::runtime_error("step refused");
    }

    void Record(int steps) {
        for (int i = 0; i < steps; ++i) Step();
    }
};

void BM_UndoListStep(benchmark::State& state, Board board) {
    Fixture f(board);
    f.Record(kRecordedSteps);
    const std::size_t depth = f.stack->snapshots.size();
    int steps = 0;
    for (auto _ : state) {
        f.Step();
        // Back to the same depth now and then, so every timed step finds 10,000 behind it.
        // An even count of steps leaves the hand at home, where the kept entry has it.
        if (++steps % 256 == 0) {
            state.PauseTiming();
            f.stack->ForgetNewerThan(depth);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_UndoListUndo(benchmark::State& state, Board board) {
    // Undos in batches, so pausing the clock to redo them costs little per undo.
    constexpr int kBatch = 64;
    Fixture f(board);
    f.Record(kRecordedSteps);
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) f.stack->GoBackOne();
        state.PauseTiming();
        f.Record(kBatch);  // the undone steps again, so the list stays 10,000 deep
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.counters["per_undo"] =
        benchmark::Counter(kBatch, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_UndoListRestart(benchmark::State& state, Board board) {
    Fixture f(board);
    for (auto _ : state) {
        state.PauseTiming();
        f.Record(kRecordedSteps);  // the restart dropped them all
        state.ResumeTiming();
        f.stack->GoBackToFirstSnapshot();
    }
    if (f.stack->snapshots.size() != 2) state.SkipWithError("the restart left steps behind");
}

// Undo list bytes per entry after many steps, counted by StepStack::Bytes.
void BM_UndoListBytesPerStep(benchmark::State& state, Board board) {
    const auto steps = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<Fixture>(board);
        const std::size_t start = f->stack->Bytes();
        state.ResumeTiming();
        f->Record(steps);
        state.PauseTiming();
        state.counters["bytes_per_step"] = static_cast<double>(f->stack->Bytes() - start) / static_cast<double>(steps);
        state.counters["list_MB"] = static_cast<double>(f->stack->Bytes()) / 1e6;
        f.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * steps);
}

long StatusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    }
    return -1;
}

// Memory kept per step: what the snapshots hold, shared layer records counted
// once, and how far the process's peak resident size rose while recording.
void BM_UndoListMemory(benchmark::State& state, Board board) {
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<Fixture>(board);
        // Freed pages go back first, or the steps would land in memory earlier benchmarks left resident.
        malloc_trim(0);
        { std::ofstream("/proc/self/clear_refs") << "5"; }  // the peak restarts from the present size
        const long before = StatusKilobytes("VmHWM:");
        state.ResumeTiming();
        f->Record(kRecordedSteps);
        state.PauseTiming();
        const long after = StatusKilobytes("VmHWM:");

        double counted = 0;
        for (const halfway::Snapshot& s : f->stack->snapshots) {
            counted += static_cast<double>(sizeof s + s.LogBytes());
        }
        const double n = static_cast<double>(f->stack->snapshots.size());
        state.counters["snapshot_bytes"] = counted / n;
        state.counters["bytes_per_step"] = static_cast<double>(f->stack->Bytes()) / n;
        state.counters["vmhwm_before_kB"] = static_cast<double>(before);
        state.counters["vmhwm_after_kB"] = static_cast<double>(after);
        state.counters["vmhwm_bytes_per_step"] = static_cast<double>(after - before) * 1024.0 / kRecordedSteps;
        f.reset();  // dropping 10,000 snapshots is not part of recording them
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRecordedSteps);
}

BENCHMARK_CAPTURE(BM_UndoListStep, shipped23meet, Board::Shipped);
BENCHMARK_CAPTURE(BM_UndoListStep, room24x16, Board::Room);
BENCHMARK_CAPTURE(BM_UndoListStep, large64x64, Board::Large);
BENCHMARK_CAPTURE(BM_UndoListUndo, shipped23meet, Board::Shipped);
BENCHMARK_CAPTURE(BM_UndoListUndo, room24x16, Board::Room);
BENCHMARK_CAPTURE(BM_UndoListUndo, large64x64, Board::Large);
BENCHMARK_CAPTURE(BM_UndoListRestart, shipped23meet, Board::Shipped)->Unit(benchmark::kMicrosecond)->Iterations(100);
BENCHMARK_CAPTURE(BM_UndoListRestart, room24x16, Board::Room)->Unit(benchmark::kMicrosecond)->Iterations(100);
BENCHMARK_CAPTURE(BM_UndoListRestart, large64x64, Board::Large)->Unit(benchmark::kMicrosecond)->Iterations(100);
BENCHMARK_CAPTURE(BM_UndoListBytesPerStep, shipped23meet, Board::Shipped)
    ->Arg(kRecordedSteps)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_UndoListBytesPerStep, large64x64, Board::Large)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_UndoListMemory, shipped23meet, Board::Shipped)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_UndoListMemory, room24x16, Board::Room)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_UndoListMemory, large64x64, Board::Large)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
