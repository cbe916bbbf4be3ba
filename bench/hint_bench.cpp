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
#include "scene/level_file.h"
#include "scene/level_list.h"
#include "sim/hint.h"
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

void BM_HintWorstCase(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    static const std::vector<halfway::LevelData> levels = ShippedLevels();
    static const std::vector<Position> positions = ReachedPositions(levels);
    double worst = 0;
    double total = 0;
    std::size_t worstLevel = 0;
    std::size_t limits = 0;
    std::vector<double> times;
    for (auto _ : state) {
        times.clear();
        for (const Position& p : positions) {
            const auto t0 = std::chrono::steady_clock::now();
            const halfway::sim::HintResult hint = halfway::sim::HintFrom(levels[p.level], p.board);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            limits += hint.limitHit ? 1 : 0;
            times.push_back(ms);
            total += ms;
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
    state.counters["median_ms"] = times.empty() ? 0.0 : times[times.size() / 2];
    state.counters["mean_ms"] = total / static_cast<double>(positions.size() * state.iterations());
    state.counters["limit_hits"] = static_cast<double>(limits);
}
BENCHMARK(BM_HintWorstCase)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
