// How fast the solver walks boards and how little each one costs to keep.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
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

void Run(benchmark::State& state, const halfway::LevelData& level, std::size_t maxStates) {
    engine::Log::SetEchoToStderr(false);
    halfway::sim::SolveOptions options;
    options.maxStates = maxStates;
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

void BM_SolverOpenSplitRoom(benchmark::State& state) {
    Run(state, OpenSplitRoom(), static_cast<std::size_t>(state.range(0)));
}
BENCHMARK(BM_SolverOpenSplitRoom)->Arg(2'000'000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
