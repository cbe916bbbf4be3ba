#include "sim/board_search.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <utility>
#include <vector>

#include "board/game_context.h"
#include "engine/scene/scene.h"
#include "hands/hand_movement.h"
#include "sim/board_state.h"
#include "sim/state_store.h"

namespace halfway::sim {
namespace {

constexpr std::array<Vec2, 4> kMoves{Vec2{0, 1}, Vec2{0, -1}, Vec2{-1, 0}, Vec2{1, 0}};
constexpr std::uint8_t kTries = 8;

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

}  // namespace

// Everything a search holds between stretches: the level it plays on, the
// boards found so far and where among them and their tries it stopped.
struct BoardSearch::Running {
    enum class Phase {
        SettleStart,  // the level is built; its start is coming to rest
        Try,          // the next try is move `m` from board `at`
        SettleTry,    // the last try was taken; its board is coming to rest
    };

    Running(const LevelData& level, const SolveOptions& options) : live(level, options) {}

    LiveLevel live;
    MeetingWatch watch{live};
    std::optional<BoardState> board;  // once the start is at rest
    StateStore store;                 // boards are stored in the order found, so the store is the queue
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> start;
    bool startStorable = false;
    // In play the level's start is the one board whose undo list holds only
    // the start's two entries (at the beginning, or after a restart); a
    // player's board reached by steps has more, whatever the search began from.
    std::uint32_t startAt = StateStore::kNone;

    Phase phase = Phase::SettleStart;
    int settling = 0;  // frames run of the settle under way
    std::uint32_t at = 0;
    std::uint8_t m = 0;
    bool restored = false;  // the live board is still store[at] as restored

    // Runs frames until the board rests, at most `tries` of them, adding
    // each to `framesRun`; false when they ran out first. `frames` then says
    // how many it took, or -1 when it never came to rest.
    bool Settle(std::size_t& tries, int& frames, std::size_t& framesRun) {
        while (live.Busy()) {
            if (settling == live.SettleFrames()) {
                live.GiveUpSettling();
                settling = 0;
                frames = -1;
                return true;
            }
            if (tries == 0) return false;
            live.Frame();
            ++settling;
            ++framesRun;
            --tries;
        }
        frames = settling;
        settling = 0;
        return true;
    }
};

BoardSearch::BoardSearch(LevelData level, SolveOptions options)
    : level_(std::move(level)), options_(std::move(options)) {}

BoardSearch::~BoardSearch() { running_.reset(); }

bool BoardSearch::Advance(std::size_t tries) {
    if (done_) return true;
    const auto started = std::chrono::steady_clock::now();
    {
        const std::size_t budget = tries;
        Run(tries);
        triesRun_ += budget - tries;
        if (done_) running_.reset();
    }
    result_.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return done_;
}

void BoardSearch::Finish() {
    result_.states = running_->store.Size();
    result_.expanded = std::min<std::size_t>(running_->at, running_->store.Size());
    if (!result_.solvable) result_.statesAtSolution = result_.states;
    result_.stateBytes = running_->store.Bytes();
    result_.boardBytes = running_->store.BoardBytes();
    done_ = true;
}

void BoardSearch::Run(std::size_t& tries) {
    if (running_ == nullptr) {
        if (tries == 0) return;
        running_ = std::make_unique<Running>(level_, options_);
        running_->store.Reserve(std::min<std::size_t>(options_.maxStates, std::size_t{1} << 20));
        --tries;
    }
    Running& r = *running_;
    StateStore& store = r.store;
    int frames = 0;
    while (!done_) {
        switch (r.phase) {
            case Running::Phase::SettleStart: {
                if (!r.Settle(tries, frames, framesRun_)) return;
                if (frames < 0) {
                    result_.unsettled = 1;
                    return Finish();
                }
                r.live.PrepareSnapshots(true);  // keeps the start's two for good
                r.board.emplace(r.live.Board());
                r.startStorable = r.board->Encode(r.start);
                if (options_.prepare) {
                    options_.prepare(r.live.Board());
                    r.live.Game().levelController.controlsEnabled = true;
                }
                if (!r.board->Encode(r.bytes) || options_.maxStates == 0) {
                    result_.unstorable = options_.maxStates == 0 ? 0 : 1;
                    result_.limitHit = options_.maxStates == 0;
                    return Finish();
                }
                store.Insert(r.bytes, StateStore::kNone, 0);
                if (r.startStorable && r.bytes == r.start) r.startAt = 0;
                r.phase = Running::Phase::Try;
                break;
            }
            case Running::Phase::Try: {
                if (r.m == kTries) {
                    ++r.at;
                    r.m = 0;
                    r.restored = false;
                }
                if (r.at >= store.Size()) return Finish();  // every board tried: no way to meet
                if (tries == 0) return;
                if (r.restored && r.board->StillRestored()) {
                    // The last try was refused and changed nothing: the board
                    // and its undo list are as restored, bar one move's scratch.
                    for (bool left : {true, false}) {
                        r.live.Hand(left).pushingArm = false;
                        r.live.Hand(left).originator = false;
                    }
                } else {
                    r.board->Restore(store.Get(r.at));
                    r.live.PrepareSnapshots(r.at == r.startAt);
                }
                r.live.Game().levelController.controlsEnabled = true;
                --tries;
                r.restored = !r.live.Hand((r.m & kRightHand) == 0).MoveHand(kMoves[r.m & 3]);
                if (r.restored) {
                    ++r.m;
                } else if (r.watch.met) {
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
    StateStore& store = r.store;
    const auto move = static_cast<std::uint8_t>(r.m++ | (frames > 0 ? kSettles : 0));
    if (options_.onStep && frames >= 0) {
        std::vector<SolveStep> path = PathTo(store, r.at);
        path.push_back(StepOf(move));
        options_.onStep(path, r.live.Board());
    }
    if (r.watch.met) {
        if (!result_.solvable) {
            result_.solvable = true;
            result_.steps = PathTo(store, r.at);
            result_.steps.push_back(StepOf(move));
            result_.statesAtSolution = store.Size();
        }
        if (!options_.exploreAll) return Finish();
        r.watch.met = false;
        // The meeting step's own button check may have set a cut going.
        if (r.live.Busy()) r.live.GiveUpSettling();
        if (options_.onEdge) options_.onEdge(r.at, kMeeting, StepOf(move));
        return;
    }
    if (frames < 0) {
        ++result_.unsettled;
        return;
    }
    if (!r.board->Encode(r.bytes)) {
        ++result_.unstorable;
        return;
    }
    if (store.Size() >= options_.maxStates && !store.Contains(r.bytes)) {
        result_.limitHit = true;
        return Finish();
    }
    const StateStore::Added added = store.Insert(r.bytes, r.at, move);
    if (added.index == StateStore::kNone) {
        result_.limitHit = true;  // out of room for boards
        return Finish();
    }
    if (added.inserted && r.startAt == StateStore::kNone && r.bytes == r.start) r.startAt = added.index;
    if (options_.onEdge) options_.onEdge(r.at, added.index, StepOf(move));
}

}  // namespace halfway::sim
