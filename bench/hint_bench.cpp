// The hint's worst case: a search from boards a player could really reach,
// found by random legal play on every shipped level.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/level.h"
#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "flow/hint_giver.h"
#include "level_format/level_file.h"
#include "level_format/level_list.h"
#include "shipped_levels.h"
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

std::vector<halfway::LevelData> ShippedLevels() { return bench::LoadShippedLevels(); }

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

double Median(std::vector<double>& values) {
    if (values.empty()) return 0.0;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// The value `fraction` of the way up the sorted values.
double Quantile(std::vector<double>& values, double fraction) {
    if (values.empty()) return 0.0;
    const auto at = static_cast<std::ptrdiff_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + at, values.end());
    return values[static_cast<std::size_t>(at)];
}

double MillisecondsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The whole search in one go, as before hints were spread over frames: the
// wait a single frame would take if it searched to the answer.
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
            const double ms = MillisecondsSince(t0);
            limits += hint.limitHit ? 1 : 0;
            times.push_back(ms);
            total += ms;
            if (ms > worst) {
                worst = ms;
                worstLevel = p.level;
            }
        }
    }
    state.SetLabel(levels[worstLevel].fileName);
    state.counters["positions"] = static_cast<double>(positions.size());
    state.counters["whole_worst_ms"] = worst;
    state.counters["whole_median_ms"] = Median(times);
    state.counters["whole_mean_ms"] = total / static_cast<double>(positions.size() * state.iterations());
    state.counters["limit_hits"] = static_cast<double>(limits);
}
BENCHMARK(BM_HintWorstCase)->Unit(benchmark::kMillisecond)->Iterations(1);

// The hint as the game gives it: a slice of `tries` tries a frame. What a
// frame pays is the slice; what a player waits is the frames to the answer.
// The argument is the tries a slice; the game's own figure is the first.
void BM_HintSliced(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    static const std::vector<halfway::LevelData> levels = ShippedLevels();
    static const std::vector<Position> positions = ReachedPositions(levels);
    const auto tries = static_cast<std::size_t>(state.range(0));
    double worstSlice = 0;
    std::size_t worstSliceLevel = 0;
    double worstAnswer = 0;
    double worstFrames = 0;
    std::vector<double> slices;
    std::vector<double> answers;
    std::vector<double> frames;
    for (auto _ : state) {
        slices.clear();
        answers.clear();
        frames.clear();
        for (const Position& p : positions) {
            halfway::sim::HintSearch search(levels[p.level], p.board);
            double answer = 0;
            int frame = 0;
            for (bool done = false; !done; ++frame) {
                const auto t0 = std::chrono::steady_clock::now();
                done = search.Advance(tries);
                const double ms = MillisecondsSince(t0);
                slices.push_back(ms);
                answer += ms;
                if (ms > worstSlice) {
                    worstSlice = ms;
                    worstSliceLevel = p.level;
                }
            }
            answers.push_back(answer);
            frames.push_back(frame);
            worstAnswer = std::max(worstAnswer, answer);
            worstFrames = std::max(worstFrames, static_cast<double>(frame));
        }
    }
    constexpr double kFrameMs = 1000.0 / 60.0;
    state.SetLabel(levels[worstSliceLevel].fileName);
    state.counters["slice_worst_ms"] = worstSlice;
    state.counters["slice_median_ms"] = Median(slices);
    // One slice in a thousand is slower than this: the worst, less the odd
    // slice the machine itself held up.
    state.counters["slice_p999_ms"] = Quantile(slices, 0.999);
    state.counters["answer_worst_ms"] = worstAnswer;  // the slices' own time, summed
    state.counters["answer_median_ms"] = Median(answers);
    state.counters["answer_worst_frames"] = worstFrames;
    state.counters["answer_median_frames"] = Median(frames);
    // What a player waits at 60 frames a second: a frame per slice.
    state.counters["wait_worst_ms_at_60fps"] = worstFrames * kFrameMs;
    state.counters["wait_median_ms_at_60fps"] = Median(frames) * kFrameMs;
}
BENCHMARK(BM_HintSliced)
    ->Arg(static_cast<std::int64_t>(halfway::HintGiver::kTriesPerFrame))
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(3000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// What a slice costs besides its tries: the first one builds the search's
// level (timed alone, as a slice of one try), and every one hands the game's
// flags, listeners and active scene over and back (timed as slices of none).
void BM_HintSliceOverhead(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    static const std::vector<halfway::LevelData> levels = ShippedLevels();
    static const std::vector<Position> positions = ReachedPositions(levels);
    double worstBuild = 0;
    std::size_t worstBuildLevel = 0;
    double handOvers = 0;
    double handOverMs = 0;
    for (auto _ : state) {
        for (std::size_t l = 0; l < levels.size(); ++l) {
            const auto first =
                std::find_if(positions.begin(), positions.end(), [&](const Position& p) { return p.level == l; });
            if (first == positions.end()) continue;
            halfway::sim::HintSearch search(levels[l], first->board);
            auto t0 = std::chrono::steady_clock::now();
            search.Advance(1);
            const double build = MillisecondsSince(t0);
            if (build > worstBuild) {
                worstBuild = build;
                worstBuildLevel = l;
            }
            constexpr int kHandOvers = 1000;
            t0 = std::chrono::steady_clock::now();
            for (int i = 0; i < kHandOvers; ++i) search.Advance(0);
            handOverMs += MillisecondsSince(t0);
            handOvers += kHandOvers;
        }
    }
    state.SetLabel(levels[worstBuildLevel].fileName);
    state.counters["build_worst_ms"] = worstBuild;
    state.counters["hand_over_us"] = handOverMs * 1000.0 / handOvers;
}
BENCHMARK(BM_HintSliceOverhead)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
