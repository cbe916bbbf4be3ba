// The editor's proof of every shipped level, a slice a frame as the editor
// runs it: the whole proof, the longest slice, and the frames it spans.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "editor/document.h"
#include "editor/level_proof.h"
#include "engine/log/log.h"
#include "shipped_levels.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_EditorProofShippedLevels(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    // The documents are made before the timed loop, so the conversion from level data is in none
    // of the figures.
    std::vector<halfway::editor::Document> docs;
    for (const halfway::LevelData& level : bench::LoadShippedLevels())
        docs.push_back(halfway::editor::FromLevel(level));
    // These run across all rounds and levels: the worst values are maxima over everything timed,
    // and totalProof is summed for the mean.
    double slowestProof = 0.0, longestSlice = 0.0, totalProof = 0.0;
    std::size_t mostFrames = 0;
    int rounds = 0;
    for (auto _ : state) {
        for (const auto& doc : docs) {
            halfway::editor::LevelProof proof;
            const auto started = Clock::now();
            proof.Start(doc);
            std::size_t frames = 0;
            bool done = false;
            // Advance is called until it returns true, one call standing for one frame, so a proof
            // that finishes on its first call counts as 1. Only Advance is inside the slice's
            // clock; the cost of Start shows up in the whole proof's time alone.
            while (!done) {
                const auto sliceStart = Clock::now();
                done = proof.Advance();
                longestSlice = std::max(longestSlice, std::chrono::duration<double>(Clock::now() - sliceStart).count());
                ++frames;
            }
            const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
            if (proof.GetState() != halfway::editor::LevelProof::State::Solvable) state.SkipWithError("not proven");
            slowestProof = std::max(slowestProof, seconds);
            totalProof += seconds;
            mostFrames = std::max(mostFrames, frames);
        }
        ++rounds;
    }
    state.counters["slowest_proof_s"] = slowestProof;
    // Rounds times documents is the number of proofs run: 3 rounds over 20 documents would divide
    // the total by 60.
    state.counters["mean_proof_s"] = totalProof / static_cast<double>(rounds * docs.size());
    state.counters["longest_slice_ms"] = longestSlice * 1000.0;
    state.counters["most_frames"] = static_cast<double>(mostFrames);
    // The bound the proof of each shipped level must stay under.
    state.counters["slowest_vs_0.1s"] = slowestProof / 0.1;
}
BENCHMARK(BM_EditorProofShippedLevels)->Unit(benchmark::kMillisecond);

}  // namespace
