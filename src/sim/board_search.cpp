#include "sim/board_search.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <utility>
#include <vector>

#include "board/game_context.h"
#include "engine/scene/scene.h"
#include "hands/hand_movement.h"
#include "sim/board_state.h"
#include "sim/search_workers.h"
#include "sim/state_store.h"

namespace halfway::sim {
namespace {

// Boards the store makes room for up front; past this it grows as it goes.
constexpr std::size_t kMostReserved = std::size_t{1} << 25;

SolveStep StepOf(std::uint8_t move) { return {(move & kRightHand) == 0, move & 3, (move & kSettles) != 0}; }

std::vector<SolveStep> PathTo(const StateStore& store, std::uint32_t at) {
    std::vector<SolveStep> steps;
    for (; store.Parent(at) != StateStore::kNone; at = store.Parent(at)) steps.push_back(StepOf(store.Move(at)));
    std::reverse(steps.begin(), steps.end());
    return steps;
}

}  // namespace

// Everything a search run in stretches holds between them: the level it
// plays on and where among the boards and their tries it stopped.
struct BoardSearch::Running {
    enum class Phase {
        SettleStart,  // the level is built; its start is coming to rest
        Try,          // the next try is move `m` from board `at`
        SettleTry,    // the last try was taken; its board is coming to rest
    };

    Running(const LevelData& level, const SolveOptions& options) : expander(level, options) {}

    // Runs frames until the board rests, at most `tries` of them; false
    // when they ran out first. `frames` then says how many it took, or -1
    // when it never came to rest.
    bool Settle(std::size_t& tries, int& frames, std::size_t& framesRun) {
        for (;;) {
            switch (expander.SettleFrame(tries > 0, frames)) {
                case BoardExpander::Settling::Ran:
                    --tries;
                    ++framesRun;
                    break;
                case BoardExpander::Settling::Paused:
                    return false;
                case BoardExpander::Settling::Done:
                    return true;
            }
        }
    }

    BoardExpander expander;
    std::vector<std::uint8_t> bytes;
    Phase phase = Phase::SettleStart;
    std::uint32_t at = 0;
    std::uint8_t m = 0;
};

BoardSearch::BoardSearch(LevelData level, SolveOptions options)
    : level_(std::move(level)), options_(std::move(options)), store_(std::make_unique<StateStore>()) {
    store_->Reserve(std::min(options_.maxStates + 1, kMostReserved));
}

BoardSearch::~BoardSearch() { running_.reset(); }

namespace {
// A browser build has no threads: its searches (the hint) run on the page's
// own, and the workers' code stays out of the download.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kWorkerThreads = false;
#else
constexpr bool kWorkerThreads = true;
#endif
}  // namespace

bool BoardSearch::Advance(std::size_t tries) {
    if (done_) return true;
    const auto started = std::chrono::steady_clock::now();
    if (kWorkerThreads && tries == std::numeric_limits<std::size_t>::max() && options_.threads > 1 &&
        !options_.onStep && running_ == nullptr) {
        RunOnWorkers();
    } else {
        const std::size_t budget = tries;
        Run(tries);
        triesRun_ += budget - tries;
        if (done_) running_.reset();
    }
    result_.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return done_;
}

void BoardSearch::Finish(std::size_t expanded) {
    const StateStore& store = *store_;
    result_.states = store.Size();
    result_.expanded = std::min(expanded, store.Size());
    if (!result_.solvable) result_.statesAtSolution = result_.states;
    result_.stateBytes = store.Bytes();
    result_.boardBytes = store.BoardBytes();
    done_ = true;
}

bool BoardSearch::Root(bool settled, bool rootStorable, std::span<const std::uint8_t> start,
                       std::span<const std::uint8_t> root) {
    if (!settled) {
        result_.unsettled = 1;
        Finish(0);
        return false;
    }
    if (!rootStorable || options_.maxStates == 0) {
        result_.unstorable = options_.maxStates == 0 ? 0 : 1;
        result_.limitHit = options_.maxStates == 0;
        Finish(0);
        return false;
    }
    start_.assign(start.begin(), start.end());
    store_->Insert(root, StateStore::kNone, 0);
    if (std::equal(root.begin(), root.end(), start_.begin(), start_.end())) startAt_ = 0;
    return true;
}

bool BoardSearch::Take(std::uint32_t at, std::uint8_t move, TryKind kind, std::span<const std::uint8_t> bytes) {
    StateStore& store = *store_;
    switch (kind) {
        case TryKind::Refused:
            return true;
        case TryKind::Met:
            if (!result_.solvable) {
                result_.solvable = true;
                result_.steps = PathTo(store, at);
                result_.steps.push_back(StepOf(move));
                result_.statesAtSolution = store.Size();
            }
            if (!options_.exploreAll) {
                Finish(at);
                return false;
            }
            if (options_.onEdge) options_.onEdge(at, kMeeting, StepOf(move));
            return true;
        case TryKind::Unsettled:
            ++result_.unsettled;
            return true;
        case TryKind::Unstorable:
            ++result_.unstorable;
            return true;
        case TryKind::Board:
            break;
    }
    if (store.Size() >= options_.maxStates && !store.Contains(bytes)) {
        result_.limitHit = true;
        Finish(at);
        return false;
    }
    const StateStore::Added added = store.Insert(bytes, at, move);
    if (added.index == StateStore::kNone) {
        result_.limitHit = true;  // out of room for boards
        Finish(at);
        return false;
    }
    if (added.inserted && startAt_ == StateStore::kNone &&
        std::equal(bytes.begin(), bytes.end(), start_.begin(), start_.end())) {
        startAt_ = added.index;
    }
    if (options_.onEdge) options_.onEdge(at, added.index, StepOf(move));
    return true;
}

void BoardSearch::Run(std::size_t& tries) {
    if (running_ == nullptr) {
        if (tries == 0) return;
        running_ = std::make_unique<Running>(level_, options_);
        --tries;
    }
    Running& r = *running_;
    StateStore& store = *store_;
    int frames = 0;
    while (!done_) {
        switch (r.phase) {
            case Running::Phase::SettleStart: {
                if (!r.Settle(tries, frames, framesRun_)) return;
                std::vector<std::uint8_t> start;
                const bool storable = frames >= 0 && r.expander.Begin(start, r.bytes);
                if (!Root(frames >= 0, storable, start, r.bytes)) return;
                r.phase = Running::Phase::Try;
                break;
            }
            case Running::Phase::Try: {
                if (r.m == kTries) {
                    ++r.at;
                    r.m = 0;
                }
                if (r.at >= store.Size()) return Finish(store.Size());  // every board tried: no way to meet
                if (tries == 0) return;
                r.expander.PutBack(r.at, store.Get(r.at), r.at == startAt_);
                --tries;
                if (!r.expander.Try(r.m)) {
                    ++r.m;
                } else if (r.expander.Met()) {
                    Took(0);  // the meeting ends the search where it stands; the board need not rest
                } else {
                    r.phase = Running::Phase::SettleTry;
                }
                break;
            }
            case Running::Phase::SettleTry:
                if (!r.Settle(tries, frames, framesRun_)) return;
                r.phase = Running::Phase::Try;
                Took(frames);
                break;
        }
    }
}

void BoardSearch::Took(int frames) {
    Running& r = *running_;
    const auto move = static_cast<std::uint8_t>(r.m++ | (frames > 0 ? kSettles : 0));
    if (options_.onStep && frames >= 0) {
        std::vector<SolveStep> path = PathTo(*store_, r.at);
        path.push_back(StepOf(move));
        options_.onStep(path, r.expander.Board());
    }
    const TryKind kind = r.expander.Outcome(frames, r.bytes);
    Take(r.at, move, kind, r.bytes);
}

void BoardSearch::RunOnWorkers() {
    SearchWorkers workers(level_, options_, options_.threads);
    triesRun_ += options_.threads;  // building a level counts as a try
    if (Root(workers.StartSettled(), workers.RootStorable(), workers.Start(), workers.Root())) {
        // Boards the workers read are never moved by the ones stored while they read.
        const bool overlap = store_->Reserved() > options_.maxStates;
        std::uint32_t begin = 0;
        while (!done_) {
            const auto end = static_cast<std::uint32_t>(store_->Size());
            if (begin == end) {
                Finish(end);  // every board tried: no way to meet
                break;
            }
            workers.Expand(*store_, begin, end, startAt_, overlap, [&](const SearchWorkers::Run& run) {
                for (const SearchWorkers::Found& f : run.found) {
                    if (!Take(f.at, f.move, f.kind, {run.bytes.data() + f.offset, f.size})) return false;
                }
                return true;
            });
            begin = end;
        }
    }
    triesRun_ += workers.TriesRun();
    framesRun_ += workers.FramesRun();
}

}  // namespace halfway::sim
