// What an undo costs with the player's store on disk (`--prefs DIR`) against
// the same undo with the store in memory, in the same run: every undo and
// restart asks the flow to save the level it is on, which has not changed.
// Wall time: the disk wait is the cost, and it is not CPU time.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "board/level.h"
#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "hands/hand_movement.h"
#include "level_format/level_file.h"
#include "sim/sim_session.h"
#include "undo/step_stack.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kLevel = HALFWAY_SOURCE_DIR "/levels/23-meet.level";
constexpr int kBatch = 64;

// A store folder on the build's own disk (not a RAM disk), made afresh.
struct StoreFolder {
    fs::path path;
    StoreFolder() {
        path = fs::path(HALFWAY_SOURCE_DIR) / "build" / "bench-store";
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~StoreFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

void BM_UndoWithStore(benchmark::State& state, bool onDisk) {
    engine::Log::SetEchoToStderr(false);
    std::optional<StoreFolder> folder;
    halfway::sim::SessionOptions options;
    if (onDisk) {
        folder.emplace();
        options.prefsFolder = folder->path;
    }
    const auto loaded = halfway::LoadLevelFile(kLevel);
    if (!loaded) throw std::runtime_error(loaded.error);
    auto session = std::make_unique<halfway::sim::Session>(*loaded.level, options);
    halfway::HandMovement* hand = session->GetLevel().handLeft.Get();
    halfway::StepStack* stack = session->GetLevel().Owner().GetComponent<halfway::StepStack>();
    const engine::CellPos home = hand->currentHandPos;
    const auto step = [&] {
        const bool out = hand->currentHandPos == home;
        if (!hand->MoveHand(out ? engine::Vec2{1, 0} : engine::Vec2{-1, 0})) throw std::runtime_error("step refused");
    };
    const std::uint64_t writesBefore = session->Backend().Prefs().WriteCount();
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kBatch; ++i) step();
        state.ResumeTiming();
        for (int i = 0; i < kBatch; ++i) stack->GoBackOne();
    }
    const double undos = static_cast<double>(state.iterations()) * kBatch;
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.counters["per_undo"] =
        benchmark::Counter(kBatch, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["writes_per_undo"] =
        static_cast<double>(session->Backend().Prefs().WriteCount() - writesBefore) / undos;
}

BENCHMARK_CAPTURE(BM_UndoWithStore, in_memory, false)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_UndoWithStore, prefs_folder, true)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
