// How fast the solver walks boards and how little each one costs to keep.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/log.h"
#include "level_format/level_file.h"
#include "level_format/level_list.h"
#include "shipped_levels.h"
#include "sim/solver.h"

namespace {

halfway::LevelData Parse(const std::string& text) {
    const auto loaded = halfway::ParseLevel(text, "bench.level");
    if (!loaded) throw std::runtime_error(loaded.error);
    return *loaded.level;
}

// Every core, as `solve` uses by default.
unsigned AllCores() { return std::clamp(std::thread::hardware_concurrency(), 1u, 256u); }

void Run(benchmark::State& state, const halfway::LevelData& level, std::size_t maxStates, unsigned threads = 1) {
    engine::Log::SetEchoToStderr(false);
    halfway::sim::SolveOptions options;
    options.maxStates = maxStates;
    options.threads = threads;
    std::size_t states = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const halfway::sim::SolveResult r = halfway::sim::Solve(level, options);
        states += r.states;
        bytes += r.stateBytes;
    }
    state.counters["states"] =
        benchmark::Counter(static_cast<double>(states) / static_cast<double>(state.iterations()));
    state.counters["states_per_second"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
    state.counters["bytes_per_state"] = static_cast<double>(bytes) / static_cast<double>(states);
}

// The shipped level that takes the most boards to solve.
const halfway::LevelData& HardestShipped() {
    static const halfway::LevelData hardest = [] {
        halfway::LevelData best;
        std::size_t most = 0;
        for (halfway::LevelData& level : bench::LoadShippedLevels()) {
            const std::size_t states = halfway::sim::Solve(level).states;
            if (states >= most) {
                most = states;
                best = std::move(level);
            }
        }
        return best;
    }();
    return hardest;
}

void BM_SolverHardestShippedLevel(benchmark::State& state) {
    const halfway::LevelData& level = HardestShipped();
    state.SetLabel(level.fileName);
    Run(state, level, 2'000'000);
}
BENCHMARK(BM_SolverHardestShippedLevel)->Unit(benchmark::kMillisecond);

// Every shipped level solved from its start; the slowest is the figure.
void BM_SolverEveryShippedLevel(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    const std::vector<halfway::LevelData> levels = bench::LoadShippedLevels();
    double slowest = 0;
    std::string slowestName;
    std::size_t unsolved = 0;
    for (auto _ : state) {
        for (const halfway::LevelData& level : levels) {
            const halfway::sim::SolveResult r = halfway::sim::Solve(level);
            unsolved += r.solvable ? 0 : 1;
            if (r.seconds > slowest) {
                slowest = r.seconds;
                slowestName = level.fileName;
            }
        }
    }
    state.SetLabel(slowestName);
    state.counters["slowest_s"] = slowest;
    state.counters["unsolved"] = static_cast<double>(unsolved);
}
BENCHMARK(BM_SolverEveryShippedLevel)->Unit(benchmark::kMillisecond);

// A 12 by 8 room, the hands on opposite walls with arms of twelve: every
// pair of short arm shapes is a board, so the search is wide long before it
// is deep. Capped, so one run takes a bounded time.
void BM_SolverOpenRoom(benchmark::State& state) {
    std::string text = "name: open room\nleft: right 12\nright: left 12\nmap:\n##############\n";
    for (int row = 8; row >= 1; --row) text += row == 4 ? "L............R\n" : "#............#\n";
    text += "##############\n";
    Run(state, Parse(text), static_cast<std::size_t>(state.range(0)));
}
BENCHMARK(BM_SolverOpenRoom)->Arg(200'000)->Unit(benchmark::kMillisecond);

// Two open halves of 13 by 7 cells, a hand with an arm of ten in each; the
// hands never meet, so every run stores exactly the cap.
const halfway::LevelData& OpenSplitRoom() {
    static const halfway::LevelData level = [] {
        const auto loaded = halfway::LoadLevelFile(HALFWAY_SOURCE_DIR "/bench/fixtures/open_split_room.level");
        if (!loaded) throw std::runtime_error(loaded.error);
        return *loaded.level;
    }();
    return level;
}

// Wall time, so that worker threads count: range(1) threads, 0 for every core.
void BM_SolverOpenSplitRoom(benchmark::State& state) {
    const unsigned threads = state.range(1) == 0 ? AllCores() : static_cast<unsigned>(state.range(1));
    state.SetLabel(std::to_string(threads) + " threads");
    Run(state, OpenSplitRoom(), static_cast<std::size_t>(state.range(0)), threads);
}
BENCHMARK(BM_SolverOpenSplitRoom)
    ->Args({2'000'000, 1})
    ->Args({2'000'000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// One thread against every core in the same iterations: the speed-up the
// workers give, whatever else the machine is doing at the time.
void BM_SolverAllCoresAgainstOne(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    const auto maxStates = static_cast<std::size_t>(state.range(0));
    double one = 0;
    double all = 0;
    std::size_t states = 0;
    for (auto _ : state) {
        for (const unsigned threads : {1u, AllCores()}) {
            halfway::sim::SolveOptions options;
            options.maxStates = maxStates;
            options.threads = threads;
            const auto started = std::chrono::steady_clock::now();
            const halfway::sim::SolveResult r = halfway::sim::Solve(OpenSplitRoom(), options);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            (threads == 1 ? one : all) += seconds;
            states += threads == 1 ? r.states : 0;
        }
    }
    const auto n = static_cast<double>(state.iterations());
    state.SetLabel(std::to_string(AllCores()) + " threads against 1");
    state.counters["speedup"] = one / all;
    state.counters["one_thread_per_s"] = static_cast<double>(states) / one;
    state.counters["all_threads_per_s"] = static_cast<double>(states) / all;
    state.counters["states"] = static_cast<double>(states) / n;
}
BENCHMARK(BM_SolverAllCoresAgainstOne)->Arg(500'000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
