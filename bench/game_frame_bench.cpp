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
#include "level_format/level_file.h"
#include "level_format/level_list.h"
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
struct GamePlaying {
    std::unique_ptr<halfway::sim::Session> session;
    std::unique_ptr<engine::OffscreenCanvas> canvas;
    engine::DrawList list;

    GamePlaying() {
        engine::Log::SetEchoToStderr(false);
        const engine::FontSearch font = engine::FindFont("");
        if (!font.font) throw std::runtime_error(font.error);
        canvas = std::make_unique<engine::OffscreenCanvas>(kWidth, kHeight, kData + "/assets", &*font.font);
        engine::TextLayouter::SetDefault(canvas->Layouter());
        halfway::sim::SessionOptions options;
        options.screenSize = engine::Vec2{kWidth, kHeight};
        session = std::make_unique<halfway::sim::Session>(GameLevels(), options);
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
void BM_GameFrameWhole(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    GamePlaying p;
    p.Update();
    p.Build();
    p.Paint();
    std::vector<std::uint32_t> canvas(static_cast<std::size_t>(kWidth) * kHeight);
    double frameMs = 0;
    double fillMs = 0;
    AllocationCounter count;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        p.Update();
        p.Build();
        p.Paint();
        const auto t1 = Clock::now();
        std::fill(canvas.begin(), canvas.end(), 0xFF336699u);
        benchmark::DoNotOptimize(canvas.data());
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        frameMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        fillMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    count.Report(state);
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = frameMs / n;
    state.counters["canvas_fill_ms"] = fillMs / n;
    state.counters["frame_per_fill"] = frameMs / fillMs;
}
BENCHMARK(BM_GameFrameWhole)->Unit(benchmark::kMillisecond);

}  // namespace
