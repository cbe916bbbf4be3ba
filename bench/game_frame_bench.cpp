// What one frame of the whole game scene costs, as `halfway sim --game` runs
// it: past the title into the first level with a stick held. Also counts the
// heap allocations a frame makes, through counting global operator new.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/render/scene_renderer.h"
#include "engine/sdl/font_finder.h"
#include "engine/sdl/offscreen_canvas.h"
#include "engine/ui/text_label.h"
#include "large_level.h"
#include "level_format/level_file.h"
#include "level_format/level_list.h"
#include "old_paint.h"
#include "shipped_levels.h"
#include "sim/sim_script.h"
#include "sim/sim_session.h"

namespace {
std::atomic<long> gAllocations{0};
}

// GCC cannot see that these pairs match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 800;
const std::string kData = HALFWAY_SOURCE_DIR;

std::vector<halfway::LevelData> GameLevels() { return bench::LoadShippedLevels(); }

void RunScript(halfway::sim::Session& session, const std::string& text) {
    const auto parsed = halfway::sim::ParseScript(text, "game-frame-bench");
    if (!parsed) throw std::runtime_error(parsed.error);
    for (const auto& c : parsed.commands) session.Run(c);
}

// The game on its first level, with the left stick pushed into a wall: the
// hand keeps trying, so input, movement and the UI all run, but the board
// stays as it is.
// The game's levels, or one board as the game's only level.
std::vector<halfway::LevelData> Levels(const std::string& board) {
    if (board.empty()) return GameLevels();
    const auto loaded = board == "64x64" ? halfway::ParseLevel(bench::Level64(), "bench.level")
                                         : halfway::LoadLevelFile(kData + "/levels/" + board);
    if (!loaded) throw std::runtime_error(loaded.error);
    return {*loaded.level};
}

struct GamePlaying {
    std::unique_ptr<halfway::sim::Session> session;
    std::unique_ptr<engine::OffscreenCanvas> canvas;
    engine::DrawList list;

    explicit GamePlaying(const std::string& board = "") {
        engine::Log::SetEchoToStderr(false);
        const engine::FontSearch font = engine::FindFont("");
        if (!font.font) throw std::runtime_error(font.error);
        canvas = std::make_unique<engine::OffscreenCanvas>(kWidth, kHeight, kData + "/assets", &*font.font);
        engine::TextLayouter::SetDefault(canvas->Layouter());
        halfway::sim::SessionOptions options;
        options.screenSize = engine::Vec2{kWidth, kHeight};
        session = std::make_unique<halfway::sim::Session>(Levels(board), options);
        RunScript(*session, "wait 1\naccept\nwait 1.2\nstick left -1 0\nwait 2");
        if (!session->LiveLevel()) throw std::runtime_error("no level is live after the title");
    }
    ~GamePlaying() {
        session.reset();
        engine::TextLayouter::SetDefault(nullptr);
    }

    void Update() { session->Backend().Step(); }
    void Build() { engine::BuildDrawList(session->Backend().GetScene(), list); }
    void Paint() { canvas->Paint(list); }
};

// Allocations per iteration, over the timed loop only.
struct AllocationCounter {
    long start = gAllocations.load();
    void Report(benchmark::State& state) {
        const double made = static_cast<double>(gAllocations.load() - start);
        state.counters["allocs_per_frame"] = made / static_cast<double>(state.iterations());
    }
};

void BM_GameFrameUpdate(benchmark::State& state) {
    GamePlaying p;
    AllocationCounter count;
    for (auto _ : state) p.Update();
    count.Report(state);
}
BENCHMARK(BM_GameFrameUpdate)->Unit(benchmark::kMicrosecond);

void BM_GameFrameDrawListBuild(benchmark::State& state) {
    GamePlaying p;
    p.Build();
    AllocationCounter count;
    for (auto _ : state) {
        p.Build();
        benchmark::DoNotOptimize(p.list.Size());
    }
    count.Report(state);
    state.counters["commands"] = static_cast<double>(p.list.Size());
}
BENCHMARK(BM_GameFrameDrawListBuild)->Unit(benchmark::kMicrosecond);

void BM_GameFrameSoftwarePaint(benchmark::State& state) {
    GamePlaying p;
    p.Build();
    p.Paint();  // the first paint loads the art and lays out the text
    AllocationCounter count;
    for (auto _ : state) p.Paint();
    count.Report(state);
}
BENCHMARK(BM_GameFrameSoftwarePaint)->Unit(benchmark::kMillisecond);

// Update, list and paint together, as a frame of play is. Beside it, in the
// same iterations, the least a software frame could cost: every pixel of the
// canvas written once. Their ratio holds still when the machine does not.
void BM_GameFrameWhole(benchmark::State& state, std::string board) {
    using Clock = std::chrono::steady_clock;
    GamePlaying p(board);
    p.Update();
    p.Build();
    p.Paint();
    std::vector<std::uint32_t> canvas(static_cast<std::size_t>(kWidth) * kHeight);
    const engine::FontSearch font = engine::FindFont("");
    bench::OldPaint old(kWidth, kHeight, kData + "/assets", &*font.font);
    old.Paint(p.list);
    double frameMs = 0;
    double fillMs = 0;
    double listMs = 0;
    double oldPaintMs = 0;
    AllocationCounter count;
    long oldAllocations = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        p.Update();
        p.Build();
        const auto tList = Clock::now();
        p.Paint();
        const auto t1 = Clock::now();
        std::fill(canvas.begin(), canvas.end(), 0xFF336699u);
        benchmark::DoNotOptimize(canvas.data());
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        state.PauseTiming();
        const long before = gAllocations.load();
        const auto t3 = Clock::now();
        old.Paint(p.list);
        const auto t4 = Clock::now();
        oldAllocations += gAllocations.load() - before;
        state.ResumeTiming();
        frameMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        listMs += std::chrono::duration<double, std::milli>(tList - t0).count();
        fillMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
        oldPaintMs += std::chrono::duration<double, std::milli>(t4 - t3).count();
    }
    count.start += oldAllocations;  // the old path's copy of the list is not the frame's
    count.Report(state);
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = frameMs / n;
    state.counters["canvas_fill_ms"] = fillMs / n;
    state.counters["frame_per_fill"] = frameMs / fillMs;
    // The same frame painted the old way: every tile, and the backdrop's two
    // full-screen rectangles.
    state.counters["old_frame_ms"] = (listMs + oldPaintMs) / n;
    state.counters["old_per_new"] = (listMs + oldPaintMs) / frameMs;
}
BENCHMARK_CAPTURE(BM_GameFrameWhole, firstLevel, std::string())->Unit(benchmark::kMillisecond);
// The largest shipped board by area (13 by 8), and the largest a file allows.
BENCHMARK_CAPTURE(BM_GameFrameWhole, largestShipped, std::string("23-meet.level"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GameFrameWhole, large64x64, std::string("64x64"))->Unit(benchmark::kMillisecond);

}  // namespace
