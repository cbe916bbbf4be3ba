#include "sim/solver.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>

#include "flow/level_controller.h"
#include "hands/hand_movement.h"
#include "sim/board_graph.h"
#include "sim/board_state.h"
#include "sim/live_level.h"
#include "sim/state_store.h"

namespace halfway::sim {
namespace {

constexpr std::array<Vec2, 4> kMoves{Vec2{0, 1}, Vec2{0, -1}, Vec2{-1, 0}, Vec2{1, 0}};
constexpr std::array<const char*, 4> kMoveNames{"up", "down", "left", "right"};

// A stored move: bit 2 the right hand, bits 0-1 the direction.
constexpr std::uint8_t kRightHand = 4;
constexpr std::uint8_t kSettles = 8;

SolveStep StepOf(std::uint8_t move) { return {(move & kRightHand) == 0, move & 3, (move & kSettles) != 0}; }

std::vector<SolveStep> PathTo(const StateStore& store, std::uint32_t at) {
    std::vector<SolveStep> steps;
    for (; store.Parent(at) != StateStore::kNone; at = store.Parent(at)) steps.push_back(StepOf(store.Move(at)));
    std::reverse(steps.begin(), steps.end());
    return steps;
}

// Breadth-first over boards from the level's start (or the board
// options.prepare puts on it), every try a real MoveHand on the live level.
// With `graph`, every board is walked and every try's outcome kept; without,
// the walk ends at the first meeting.
SolveResult Search(const LevelData& data, const SolveOptions& options, StateStore& store, BoardGraph* graph) {
    const auto started = std::chrono::steady_clock::now();
    SolveResult result;
    FlagsKept flags;
    MeetingWatch watch;
    LiveLevel live(data, options);
    std::vector<std::uint8_t> bytes;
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
    BoardState board(live.Board());
    std::vector<std::uint8_t> start;
    const bool startStorable = board.Encode(start);
    if (options.prepare) {
        options.prepare(live.Board());
        LevelController::controlsEnabled = true;
    }
    if (!board.Encode(bytes) || options.maxStates == 0) {
        result.unstorable = options.maxStates == 0 ? 0 : 1;
        result.limitHit = options.maxStates == 0;
        return finish();
    }
    store.Insert(bytes, StateStore::kNone, 0);
    // In play the level's start is the one board whose undo list holds only
    // the start's two entries (at the beginning, or after a restart); a
    // player's board reached by steps has more, whatever the search began from.
    std::uint32_t startAt = startStorable && bytes == start ? 0 : StateStore::kNone;

    // Boards are stored in the order found, so the store is the queue.
    for (std::uint32_t at = 0; at < store.Size(); ++at) {
        const std::span<const std::uint8_t> from = store.Get(at);
        std::uint32_t* next = nullptr;
        if (graph != nullptr) {
            graph->next.resize(graph->next.size() + BoardGraph::kTries, BoardGraph::kNowhere);
            graph->settles.push_back(0);
            next = graph->next.data() + graph->next.size() - BoardGraph::kTries;
        }
        bool restored = false;  // the live board is `from`
        for (std::uint8_t m = 0; m < 8; ++m) {
            if (restored && board.StillRestored()) {
                // The last try was refused and changed nothing: the board
                // and its undo list are as restored, bar one move's scratch.
                for (bool left : {true, false}) {
                    live.Hand(left).pushingArm = false;
                    live.Hand(left).originator = false;
                }
            } else {
                board.Restore(from);
                live.PrepareSnapshots(at == startAt);
            }
            LevelController::controlsEnabled = true;
            restored = !live.Hand((m & kRightHand) == 0).MoveHand(kMoves[m & 3]);
            if (restored) continue;
            const int frames = watch.met ? 0 : live.Settle();
            const auto move = static_cast<std::uint8_t>(m | (frames > 0 ? kSettles : 0));
            if (graph != nullptr && frames > 0) graph->settles.back() |= static_cast<std::uint8_t>(1 << m);
            if (options.onStep && frames >= 0) {
                std::vector<SolveStep> path = PathTo(store, at);
                path.push_back(StepOf(move));
                options.onStep(path, live.Board());
            }
            if (watch.met) {
                watch.met = false;
                if (graph != nullptr) {
                    next[m] = BoardGraph::kMeets;
                    live.Settle();  // what the meeting set going ends before the next try
                    continue;
                }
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
            const StateStore::Added added = store.Insert(bytes, at, move);
            if (added.index == StateStore::kNone) {
                result.limitHit = true;  // out of room for boards
                return finish();
            }
            if (added.inserted && startAt == StateStore::kNone && bytes == start) startAt = added.index;
            if (next != nullptr) next[m] = added.index;
        }
    }
    return finish();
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
    StateStore store;
    return Search(data, options, store, nullptr);
}

BoardGraph ExploreBoards(const LevelData& data, const SolveOptions& options) {
    BoardGraph graph;
    graph.counts = Search(data, options, graph.boards, &graph);
    graph.limitHit = graph.counts.limitHit;
    return graph;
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
