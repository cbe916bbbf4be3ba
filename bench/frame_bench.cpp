// What one frame of play costs at 1200x800: the scene's update, building the
// draw list, and painting it with SDL's software renderer (the slowest
// painter we ship); and how long the game takes to put its first frame on
// screen. Set SDL_VIDEODRIVER=dummy to run without a display.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/render/scene_renderer.h"
#include "engine/sdl/font_finder.h"
#include "engine/sdl/offscreen_canvas.h"
#include "engine/sdl/sdl_backend.h"
#include "engine/sdl/sdl_painter.h"
#include "engine/ui/text_label.h"
#include "large_level.h"
#include "level_format/level_file.h"
#include "old_paint.h"
#include "setup/single_level_scene.h"
#include "sim/sim_script.h"
#include "sim/sim_session.h"

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 800;
const std::string kData = HALFWAY_SOURCE_DIR;
// A large board (11 by 8, a level that once shipped), with arms already out.
const std::string kLevel = kData + "/tests/fixtures/levels/move-house.level";
// The largest shipped boards by area are 13 by 8.
const std::string kLargestShipped = kData + "/levels/23-meet.level";

halfway::LevelData LoadBoard(const std::string& which) {
    const auto loaded = which == "64x64" ? halfway::ParseLevel(bench::Level64(), "bench.level")
                                         : halfway::LoadLevelFile(which.empty() ? kLevel : which);
    if (!loaded) throw std::runtime_error(loaded.error);
    return *loaded.level;
}

struct Playing {
    std::unique_ptr<halfway::sim::Session> session;
    std::unique_ptr<engine::OffscreenCanvas> canvas;
    engine::DrawList list;
    halfway::sim::Command stick;

    explicit Playing(const std::string& board = "") {
        engine::Log::SetEchoToStderr(false);
        halfway::sim::SessionOptions options;
        options.screenSize = engine::Vec2{kWidth, kHeight};
        session = std::make_unique<halfway::sim::Session>(LoadBoard(board), options);
        const engine::FontSearch font = engine::FindFont("");
        if (!font.font) throw std::runtime_error(font.error);
        canvas = std::make_unique<engine::OffscreenCanvas>(kWidth, kHeight, kData + "/assets", &*font.font);
        engine::TextLayouter::SetDefault(canvas->Layouter());
        // A hand held against its stick the whole time: moving, tweening,
        // redrawing its label.
        stick.kind = halfway::sim::Command::Kind::Stick;
        stick.left = true;
        stick.value = {1.0f, 0.0f};
        session->Run(stick);
    }
    ~Playing() { engine::TextLayouter::SetDefault(nullptr); }

    engine::Scene& Scene() { return session->Backend().GetScene(); }
    void Update() { session->Backend().Step(); }
    void Build() { engine::BuildDrawList(Scene(), list); }
    void Paint() { canvas->Paint(list); }
};

void BM_FrameUpdate(benchmark::State& state) {
    Playing p;
    for (auto _ : state) p.Update();
}
BENCHMARK(BM_FrameUpdate)->Unit(benchmark::kMicrosecond);

void BM_FrameDrawListBuild(benchmark::State& state) {
    Playing p;
    p.Update();
    for (auto _ : state) {
        p.Build();
        benchmark::DoNotOptimize(p.list.Size());
    }
    state.counters["commands"] = static_cast<double>(p.list.Size());
}
BENCHMARK(BM_FrameDrawListBuild)->Unit(benchmark::kMicrosecond);

void BM_FrameSoftwarePaint(benchmark::State& state) {
    Playing p;
    p.Update();
    p.Build();
    p.Paint();  // first paint loads the art
    for (auto _ : state) p.Paint();
}
BENCHMARK(BM_FrameSoftwarePaint)->Unit(benchmark::kMillisecond);

// The three together, as a frame of play is, on a board of each size.
// Beside it, in the same iterations, the same list painted the old way.
void BM_FrameWhole(benchmark::State& state, std::string board) {
    using Clock = std::chrono::steady_clock;
    Playing p(board);
    const engine::FontSearch font = engine::FindFont("");
    bench::OldPaint old(kWidth, kHeight, kData + "/assets", &*font.font);
    double frameMs = 0;
    double oldPaintMs = 0;
    double updateAndListMs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        p.Update();
        p.Build();
        const auto t1 = Clock::now();
        p.Paint();
        const auto t2 = Clock::now();
        state.PauseTiming();
        const auto t3 = Clock::now();
        old.Paint(p.list);
        const auto t4 = Clock::now();
        state.ResumeTiming();
        updateAndListMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        frameMs += std::chrono::duration<double, std::milli>(t2 - t0).count();
        oldPaintMs += std::chrono::duration<double, std::milli>(t4 - t3).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = frameMs / n;
    state.counters["old_frame_ms"] = (updateAndListMs + oldPaintMs) / n;
    state.counters["old_per_new"] = (updateAndListMs + oldPaintMs) / frameMs;
    state.counters["pictures_painted"] = static_cast<double>(p.canvas->Painter().GroupPicturesPainted());
}
BENCHMARK_CAPTURE(BM_FrameWhole, moveHouse, std::string())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FrameWhole, largestShipped, kLargestShipped)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FrameWhole, large64x64, std::string("64x64"))->Unit(benchmark::kMillisecond);

// From nothing to the first frame presented: window, renderer, font, art,
// scene build and one frame.
void BM_StartupToFirstFrame(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    const auto loaded = halfway::LoadLevelFile(kLevel);
    if (!loaded) throw std::runtime_error(loaded.error);
    const halfway::LevelData level = *loaded.level;
    for (auto _ : state) {
        engine::SdlOptions options;
        options.assets = kData + "/assets";
        options.vsync = false;
        std::string error;
        auto backend = engine::SdlBackend::Create(options, error);
        if (!backend) {
            state.SkipWithError(error.c_str());
            return;
        }
        engine::Scene& scene = backend->GetScene();
        scene.SetBuilder([&level](engine::Scene& s) { halfway::BuildSingleLevelScene(s, level); });
        scene.Load();
        backend->Frame(1.0f / 60.0f);
        state.counters["startup_s"] = backend->StartupSeconds();
        state.PauseTiming();
        backend.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
