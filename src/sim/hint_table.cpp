/*
 * Answers hints from a precomputed table and falls back to a search when the table cannot. Build
 * explores a level's boards into a graph, and FromGraph works out distances backwards and stores a
 * first step per board. Lookup restores a board on a throwaway level, encodes it to bytes and
 * finds those bytes in the store. HintWith tries Lookup first, then HintFrom.
 */
#include "sim/hint_table.h"

#include <chrono>
#include <utility>

#include "board/level.h"
#include "engine/scene/scene_object.h"
#include "flow/level_controller.h"
#include "scene/process_state.h"
#include "sim/board_graph.h"
#include "sim/board_state.h"
#include "sim/live_level.h"
#include "undo/step_stack.h"

namespace halfway::sim {
namespace {

// Bits of a packed step, above the direction in the low two. 13 is 8 + 4 + 1: right hand,
// direction 1, settles.
constexpr std::uint8_t kRightHand = 4;
constexpr std::uint8_t kSettles = 8;

}  // namespace

HintTable HintTable::Build(const LevelData& level, std::size_t maxStates) {
    const auto started = std::chrono::steady_clock::now();
    const ClassWideEventsSetAside quiet;
    SolveOptions options;
    options.maxStates = maxStates;
    HintTable table = FromGraph(ExploreBoards(level, options));
    table.buildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return table;
}

HintTable HintTable::FromGraph(BoardGraph&& graph) {
    HintTable table;
    table.boards_ = std::move(graph.boards);
    table.complete_ = !graph.limitHit;
    // step_ and stepsLeft_ stay empty here, so Lookup must check complete_ before At indexes them.
    if (!table.complete_) return table;

    // Backwards from the boards a step away from meeting: each board's
    // distance is one more than the nearest of the boards it leads to.
    const std::size_t n = table.boards_.Size();
    std::vector<std::uint32_t> firstFrom(n + 1, 0);  // boards leading to board b: from[firstFrom[b]..firstFrom[b+1])
    for (std::uint32_t to : graph.next) {
        // Counted one slot ahead, so the running sum below turns counts into start offsets: 2, 0
        // and 1 boards leading in give 0, 2, 2, 3.
        if (to < n) ++firstFrom[to + 1];
    }
    for (std::size_t b = 0; b < n; ++b) firstFrom[b + 1] += firstFrom[b];
    std::vector<std::uint32_t> from(firstFrom[n]);
    {
        // A moving copy of the offsets, as firstFrom itself is needed unchanged by the backward
        // walk.
        std::vector<std::uint32_t> fill(firstFrom.begin(), firstFrom.end() - 1);
        for (std::size_t i = 0; i < graph.next.size(); ++i) {
            const std::uint32_t to = graph.next[i];
            // `next` holds kTries entries per board in a row, so the division gives the board the
            // try was made from.
            if (to < n) from[fill[to]++] = static_cast<std::uint32_t>(i / BoardGraph::kTries);
        }
    }
    std::vector<std::uint32_t>& left = table.stepsLeft_;
    left.assign(n, 0);
    std::vector<std::uint32_t> queue;
    queue.reserve(n);
    for (std::uint32_t b = 0; b < n; ++b) {
        for (int t = 0; t < BoardGraph::kTries && left[b] == 0; ++t) {
            if (graph.Next(b, t) == BoardGraph::kMeets) {
                left[b] = 1;
                queue.push_back(b);
            }
        }
    }
    // The queue grows while it is read, hence the index. Boards enter in order of distance, so the
    // first distance a board gets is its shortest, and a nonzero one marks it as visited.
    for (std::size_t q = 0; q < queue.size(); ++q) {
        const std::uint32_t to = queue[q];
        for (std::uint32_t i = firstFrom[to]; i < firstFrom[to + 1]; ++i) {
            if (left[from[i]] != 0) continue;
            left[from[i]] = left[to] + 1;
            queue.push_back(from[i]);
        }
    }

    // A search from a board takes the first try, in try order, that starts a
    // shortest way: its first board of the next depth leads there.
    table.step_.assign(n, kNoWay);
    for (std::uint32_t b = 0; b < n; ++b) {
        if (left[b] == 0) continue;
        for (int t = 0; t < BoardGraph::kTries; ++t) {
            const std::uint32_t to = graph.Next(b, t);
            const bool meets = to == BoardGraph::kMeets && left[b] == 1;
            const bool nearer = to < n && left[to] + 1 == left[b];
            if (!meets && !nearer) continue;
            const bool settles = !meets && (graph.settles[b] >> t & 1) != 0;
            table.step_[b] = static_cast<std::uint8_t>(t | (settles ? kSettles : 0));
            break;
        }
    }
    return table;
}

std::optional<HintResult> HintTable::At(std::span<const std::uint8_t> bytes) const {
    const std::uint32_t b = boards_.Find(bytes);
    // Nothing returned means the board is unknown. A known board with no way on returns a hint
    // with an empty `next`, which HintWith accepts without searching.
    if (b == StateStore::kNone) return std::nullopt;
    HintResult hint;
    if (step_[b] != kNoWay) {
        const std::uint8_t s = step_[b];
        hint.next = SolveStep{(s & kRightHand) == 0, s & 3, (s & kSettles) != 0};
        hint.stepsLeft = stepsLeft_[b];
    }
    return hint;
}

std::optional<HintResult> HintTable::Lookup(const LevelData& level, const BoardRecord& board) const {
    if (!complete_) return std::nullopt;
    const ClassWideEventsSetAside quiet;
    FlagsKept flags;
    LiveLevel live(level, SolveOptions{});
    if (live.Settle() < 0) return std::nullopt;
    live.PrepareSnapshots(true);
    // The layers are told apart from the level's start, as when walked.
    BoardState state(live.Board());
    StepStack* stack = live.Board().Owner().GetComponent<StepStack>();
    if (stack == nullptr) return std::nullopt;
    stack->Restore(board);
    // A static of LevelController, not a field of the throwaway level.
    LevelController::controlsEnabled = true;
    std::vector<std::uint8_t> bytes;
    if (!state.Encode(bytes)) return std::nullopt;
    return At(bytes);
}

std::size_t HintTable::Bytes() const {
    // Counts capacity rather than size, so reserved but unused room is included.
    return boards_.Bytes() + step_.capacity() * sizeof(std::uint8_t) + stepsLeft_.capacity() * sizeof(std::uint32_t);
}

HintResult HintWith(const HintTable* table, const LevelData& level, const BoardRecord& board, std::size_t maxStates) {
    if (table != nullptr) {
        if (std::optional<HintResult> known = table->Lookup(level, board)) return *known;
    }
    return HintFrom(level, board, maxStates);
}

}  // namespace halfway::sim
