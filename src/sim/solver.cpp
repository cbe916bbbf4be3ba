#include "sim/solver.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <string_view>

#include "board/level.h"
#include "board/tile_pool.h"
#include "flow/level_controller.h"
#include "hands/hand_movement.h"
#include "scene/level_prefab.h"
#include "scene/palette.h"
#include "sim/board_state.h"
#include "sim/state_store.h"
#include "undo/step_stack.h"

namespace halfway::sim {
namespace {

constexpr std::array<Vec2, 4> kMoves{Vec2{0, 1}, Vec2{0, -1}, Vec2{-1, 0}, Vec2{1, 0}};
constexpr std::array<const char*, 4> kMoveNames{"up", "down", "left", "right"};

// A stored move: bit 2 the right hand, bits 0-1 the direction.
constexpr std::uint8_t kRightHand = 4;
constexpr std::uint8_t kSettles = 8;

SolveStep StepOf(std::uint8_t move) { return {(move & kRightHand) == 0, move & 3, (move & kSettles) != 0}; }

// The meeting is only ever heard, never seen on the board by the solver.
struct MeetingWatch {
    bool met = false;
    MeetingWatch() { LevelController::LevelComplete.Subscribe<&MeetingWatch::OnMet>(this); }
    ~MeetingWatch() { LevelController::LevelComplete.Unsubscribe<&MeetingWatch::OnMet>(this); }
    MeetingWatch(const MeetingWatch&) = delete;
    MeetingWatch& operator=(const MeetingWatch&) = delete;
    void OnMet() { met = true; }
};

// The class-wide flags the rules set as they play (a cut, a restart), as a
// level starts; put back afterwards, so a search leaves the game as it was.
class FlagsKept {
public:
    FlagsKept() {
        for (std::size_t i = 0; i < kFlags.size(); ++i) {
            kept_[i] = *kFlags[i];
            *kFlags[i] = false;
        }
    }
    ~FlagsKept() {
        for (std::size_t i = 0; i < kFlags.size(); ++i) *kFlags[i] = kept_[i];
    }
    FlagsKept(const FlagsKept&) = delete;
    FlagsKept& operator=(const FlagsKept&) = delete;

private:
    static constexpr std::array<bool*, 6> kFlags{
        &LevelController::controlsEnabled,    &LevelController::forceReset,
        &LevelController::hasCutArmThisLevel, &LevelController::hasCutArmThisAttempt,
        &LevelController::hasUndoedThisGame,  &LevelController::hasRestartedThisGame};
    std::array<bool, kFlags.size()> kept_{};
};

// A cut arm goes a cell every 0.2 s; a restart waits 2 s for controls.
float SettleSeconds(const LevelData& level, const SolveOptions& options) {
    if (options.settleSeconds) return *options.settleSeconds;
    return 3.0f + 0.2f * static_cast<float>(level.left.maxLength + level.right.maxLength + 4);
}

// The one level the whole search runs on.
class LiveLevel {
public:
    LiveLevel(const LevelData& data, const SolveOptions& options)
        : previous_(engine::Scene::Active()),
          backend_(std::make_unique<engine::HeadlessBackend>(options.frameTime)),
          settleFrames_(std::max(1, static_cast<int>(std::ceil(SettleSeconds(data, options) / options.frameTime)))) {
        engine::Scene& scene = backend_->GetScene();
        scene.Build([&] {
            AssignPalette(scene.CreateObject("TilePool").AddComponent<TilePool>());
            level_ = &BuildLevel(scene, nullptr, data);
        });
        backend_->Step();  // both hands spawn and take the level's first snapshots
        stack_ = level_->Owner().GetComponent<StepStack>();
        // Boards are put back from the store; the list only has to restart.
        if (stack_ != nullptr) stack_->keepsSteps = false;
    }
    ~LiveLevel() {
        backend_.reset();
        if (previous_ != nullptr) previous_->MakeActive();
    }
    LiveLevel(const LiveLevel&) = delete;
    LiveLevel& operator=(const LiveLevel&) = delete;

    Level& Board() { return *level_; }
    HandMovement& Hand(bool left) { return left ? *level_->handLeft : *level_->handRight; }

    // Frames run until the board is at rest: 0 when it already was, -1 when
    // it did not come to rest in time.
    int Settle() {
        engine::Scene& scene = backend_->GetScene();
        const auto busy = [&] { return !LevelController::controlsEnabled || scene.HasPendingCallsOrRoutines(); };
        if (!busy()) return 0;
        for (int frame = 1; frame <= settleFrames_; ++frame) {
            backend_->Step();
            if (!busy()) return frame;
        }
        // Whatever is still running must not reach into the next board.
        for (bool left : {true, false}) Hand(left).CancelArmRemoval();
        if (stack_ != nullptr) stack_->armRemovalsRunning = 0;
        for (engine::Component* c : scene.FindComponents<engine::Component>()) {
            c->StopAllRoutines();
            c->CancelAllInvokes();
        }
        return -1;
    }

    // The undo list as play would have it before a step, kept short. A
    // forced restart inside a step goes back to entry 1 only when there are
    // three or more entries, which in play is after the first step; so the
    // start's own steps see its two, and every later board sees a third, the
    // newest, which the next step's entry is recorded against.
    void PrepareSnapshots(bool fromStart) {
        // The start met again after a restart counts as the start: the two
        // differ only in whether a restart works, and from either a restart
        // comes back to the start.
        if (stack_ != nullptr) stack_->TrimToStart(!fromStart);
    }

private:
    engine::Scene* previous_;  // made active again afterwards
    std::unique_ptr<engine::HeadlessBackend> backend_;
    int settleFrames_;
    Level* level_ = nullptr;
    StepStack* stack_ = nullptr;
};

std::vector<SolveStep> PathTo(const StateStore& store, std::uint32_t at) {
    std::vector<SolveStep> steps;
    for (; store.Parent(at) != StateStore::kNone; at = store.Parent(at)) steps.push_back(StepOf(store.Move(at)));
    std::reverse(steps.begin(), steps.end());
    return steps;
}

}  // namespace

std::string SolveResult::Script() const { return ScriptOf(steps); }

std::string ScriptOf(const std::vector<SolveStep>& steps) {
    std::string script;
    for (const SolveStep& s : steps) {
        if (!script.empty()) script += '\n';
        script += s.left ? "left " : "right ";
        script += kMoveNames[static_cast<std::size_t>(s.direction & 3)];
        if (s.settles) script += "\nsettle";
    }
    return script;
}

SolveResult Solve(const LevelData& data, const SolveOptions& options) {
    const auto started = std::chrono::steady_clock::now();
    SolveResult result;
    FlagsKept flags;
    MeetingWatch watch;
    LiveLevel live(data, options);
    std::vector<std::uint8_t> bytes;
    StateStore store;
    store.Reserve(std::min<std::size_t>(options.maxStates, std::size_t{1} << 20));

    const auto finish = [&] {
        result.states = store.Size();
        result.stateBytes = store.Bytes();
        result.boardBytes = store.BoardBytes();
        result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        return result;
    };

    if (live.Settle() < 0) {
        result.unsettled = 1;
        return finish();
    }
    live.PrepareSnapshots(true);  // keeps the start's two for good
    if (options.prepare) {
        options.prepare(live.Board());
        LevelController::controlsEnabled = true;
    }
    BoardState board(live.Board());
    if (!board.Encode(bytes) || options.maxStates == 0) {
        result.unstorable = options.maxStates == 0 ? 0 : 1;
        result.limitHit = options.maxStates == 0;
        return finish();
    }
    store.Insert(bytes, StateStore::kNone, 0);

    // Boards are stored in the order found, so the store is the queue.
    for (std::uint32_t at = 0; at < store.Size(); ++at) {
        const std::span<const std::uint8_t> from = store.Get(at);
        for (std::uint8_t m = 0; m < 8; ++m) {
            board.Restore(from);
            live.PrepareSnapshots(at == 0);
            LevelController::controlsEnabled = true;
            if (!live.Hand((m & kRightHand) == 0).MoveHand(kMoves[m & 3])) continue;
            const int frames = watch.met ? 0 : live.Settle();
            const auto move = static_cast<std::uint8_t>(m | (frames > 0 ? kSettles : 0));
            if (options.onStep && frames >= 0) {
                std::vector<SolveStep> path = PathTo(store, at);
                path.push_back(StepOf(move));
                options.onStep(path, live.Board());
            }
            if (watch.met) {
                result.solvable = true;
                result.steps = PathTo(store, at);
                result.steps.push_back(StepOf(move));
                return finish();
            }
            if (frames < 0) {
                ++result.unsettled;
                continue;
            }
            if (!board.Encode(bytes)) {
                ++result.unstorable;
                continue;
            }
            if (store.Size() >= options.maxStates && !store.Contains(bytes)) {
                result.limitHit = true;
                return finish();
            }
            if (store.Insert(bytes, at, move).index == StateStore::kNone) {
                result.limitHit = true;  // out of room for boards
                return finish();
            }
        }
    }
    return finish();
}

std::optional<std::size_t> PeakResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) != 0) continue;
        const std::size_t digits = line.find_first_of("0123456789");
        if (digits == std::string::npos) return std::nullopt;
        return static_cast<std::size_t>(std::stoull(line.substr(digits))) * 1024;  // reported in kB
    }
    return std::nullopt;
}

}  // namespace halfway::sim
