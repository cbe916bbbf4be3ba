// The hint's worst case: a search from boards a player could really reach,
// found by random legal play on every shipped level.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/level.h"
#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "flow/hint_giver.h"
#include "scene/level_file.h"
#include "scene/level_list.h"
#include "sim/hint.h"
#include "sim/hint_table.h"
#include "sim/sim_script.h"
#include "sim/sim_session.h"
#include "undo/step_stack.h"

namespace {

constexpr int kPositions = 1000;  // over all shipped levels together

struct Position {
    std::size_t level;
    halfway::BoardRecord board;
};

std::vector<halfway::LevelData> ShippedLevels() {
    const auto list = halfway::LoadLevelList(HALFWAY_SOURCE_DIR "/levels/levels.txt");
    if (!list) throw std::runtime_error(list.error);
    std::vector<halfway::LevelData> levels;
    for (const auto& entry : list.levels) {
        auto loaded = halfway::LoadLevelFile(entry.path);
        if (!loaded) throw std::runtime_error(loaded.error);
        levels.push_back(std::move(*loaded.level));
    }
    return levels;
}

// Random pushes of either stick, with now and then an undo or a restart; the
// board after each accepted step is a candidate, taken at random gaps.
std::vector<Position> ReachedPositions(const std::vector<halfway::LevelData>& levels) {
    std::mt19937 random(2026);
    std::vector<Position> out;
    const engine::Vec2 directions[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    halfway::sim::Command push;
    push.kind = halfway::sim::Command::Kind::Push;
    halfway::sim::Command undo;
    undo.kind = halfway::sim::Command::Kind::Undo;
    halfway::sim::Command settle;
    settle.kind = halfway::sim::Command::Kind::Settle;
    const int perLevel = (kPositions + static_cast<int>(levels.size()) - 1) / static_cast<int>(levels.size());
    for (std::size_t l = 0; l < levels.size() && static_cast<int>(out.size()) < kPositions; ++l) {
        auto session = std::make_unique<halfway::sim::Session>(levels[l]);
        for (int taken = 0; taken < perLevel && static_cast<int>(out.size()) < kPositions;) {
            halfway::StepStack& stack = *session->GetLevel().Owner().GetComponent<halfway::StepStack>();
            const int steps = 1 + static_cast<int>(random() % 12);
            for (int i = 0; i < steps; ++i) {
                if (random() % 8 == 0) {
                    session->Run(undo);
                    continue;
                }
                push.left = random() % 2 == 0;
                push.value = directions[random() % 4];
                session->Run(push);
            }
            session->Run(settle);
            if (session->Recorder().complete) {
                // Met: start the level again. The old one goes first, taking its palette with it.
                session.reset();
                session = std::make_unique<halfway::sim::Session>(levels[l]);
                continue;
            }
            out.push_back({l, stack.LatestBoard()});
            ++taken;
        }
    }
    return out;
}

// What a player waits for on pressing hint, as the game gives it: the first
// hint in a level also walks the level into its table (when it has few
// enough boards), later ones look up or, past the table, search.
void BM_HintWorstCase(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    static const std::vector<halfway::LevelData> levels = ShippedLevels();
    static const std::vector<Position> positions = ReachedPositions(levels);
    double worst = 0;
    double worstLater = 0;  // leaving out each level's first hint
    double total = 0;
    std::size_t worstLevel = 0;
    std::size_t limits = 0;
    std::size_t searched = 0;
    std::vector<double> times;
    for (auto _ : state) {
        times.clear();
        std::vector<std::unique_ptr<halfway::sim::HintTable>> tables(levels.size());
        for (const Position& p : positions) {
            const auto t0 = std::chrono::steady_clock::now();
            const bool first = tables[p.level] == nullptr;
            if (first) {
                tables[p.level] = std::make_unique<halfway::sim::HintTable>(
                    halfway::sim::HintTable::Build(levels[p.level], halfway::HintGiver::kTableMaxStates));
            }
            const halfway::sim::HintTable& table = *tables[p.level];
            const halfway::sim::HintResult hint = halfway::sim::HintWith(&table, levels[p.level], p.board);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            limits += hint.limitHit ? 1 : 0;
            searched += table.Complete() ? 0 : 1;
            times.push_back(ms);
            total += ms;
            if (!first) worstLater = std::max(worstLater, ms);
            if (ms > worst) {
                worst = ms;
                worstLevel = p.level;
            }
        }
    }
    std::sort(times.begin(), times.end());
    state.SetLabel(levels[worstLevel].fileName);
    state.counters["positions"] = static_cast<double>(positions.size());
    state.counters["worst_ms"] = worst;
    state.counters["worst_later_ms"] = worstLater;
    state.counters["median_ms"] = times.empty() ? 0.0 : times[times.size() / 2];
    state.counters["mean_ms"] = total / static_cast<double>(positions.size() * state.iterations());
    state.counters["limit_hits"] = static_cast<double>(limits);
    state.counters["searched"] = static_cast<double>(searched);
}
BENCHMARK(BM_HintWorstCase)->Unit(benchmark::kMillisecond)->Iterations(1);

// The one-off walk of each shipped level that makes its hints look-ups; the
// slowest level is the figure.
void BM_HintTableEveryShippedLevel(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    static const std::vector<halfway::LevelData> levels = ShippedLevels();
    double slowest = 0;
    std::size_t slowestLevel = 0;
    std::size_t mostBoards = 0;
    std::size_t mostBytes = 0;
    std::size_t incomplete = 0;
    for (auto _ : state) {
        for (std::size_t l = 0; l < levels.size(); ++l) {
            const halfway::sim::HintTable table =
                halfway::sim::HintTable::Build(levels[l], halfway::HintGiver::kTableMaxStates);
            incomplete += table.Complete() ? 0 : 1;
            mostBoards = std::max(mostBoards, table.Boards());
            mostBytes = std::max(mostBytes, table.Bytes());
            if (table.buildSeconds > slowest) {
                slowest = table.buildSeconds;
                slowestLevel = l;
            }
        }
    }
    state.SetLabel(levels[slowestLevel].fileName);
    state.counters["slowest_ms"] = slowest * 1000.0;
    state.counters["most_boards"] = static_cast<double>(mostBoards);
    state.counters["most_bytes"] = static_cast<double>(mostBytes);
    state.counters["incomplete"] = static_cast<double>(incomplete);
}
BENCHMARK(BM_HintTableEveryShippedLevel)->Unit(benchmark::kMillisecond);

}  // namespace
