#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "level_format/level_data.h"
#include "sim/board_expander.h"
#include "sim/live_level.h"
#include "sim/solver.h"

namespace halfway::sim {

class StateStore;

// The solver's breadth-first search over boards, run in stretches: Advance
// does a given number of tries and returns, so a game can spread a search
// over its frames and no frame waits for all of it. Run to its end, it finds
// what Solve finds (Solve is this, advanced until done).
//
// Between stretches the search's level is left as it stands. It is a game
// of its own, with its own scene and context, so a live game played
// between stretches neither hears the search nor is heard by it.
//
// Advanced without a bound and with options.threads above one, the search
// runs in one go on worker threads (SearchWorkers), each breadth-first level
// shared among them; it finds the same boards in the same order.
class BoardSearch {
public:
    BoardSearch(LevelData level, SolveOptions options);
    ~BoardSearch();
    BoardSearch(const BoardSearch&) = delete;
    BoardSearch& operator=(const BoardSearch&) = delete;

    // Runs at most `tries` tries and returns true once the search is over.
    // A try is one move of one hand, refused or not; each frame a board
    // takes to come to rest counts as one more, so a stretch that waits on
    // a cut arm is as bounded as one that does not. Building the level
    // counts as one.
    bool Advance(std::size_t tries);
    bool Done() const { return done_; }
    // What the search found; final once Done.
    const SolveResult& Result() const { return result_; }
    // Tries run so far, over every stretch.
    std::size_t TriesRun() const { return triesRun_; }
    // Of which frames run for boards to come to rest.
    std::size_t FramesRun() const { return framesRun_; }

private:
    struct Running;

    void Run(std::size_t& tries);
    void RunOnWorkers();
    // What became of the try just taken, its board at rest after `frames`
    // frames (-1: never).
    void Took(int frames);
    // Stores the board the search starts from; false when the search ends there.
    bool Root(bool settled, bool rootStorable, std::span<const std::uint8_t> start, std::span<const std::uint8_t> root);
    // Takes in what a try from board `at` led to, tries taken in order.
    // False once the search is over.
    bool Take(std::uint32_t at, std::uint8_t move, TryKind kind, std::span<const std::uint8_t> bytes);
    void Finish(std::size_t expanded);

    LevelData level_;
    SolveOptions options_;
    std::unique_ptr<StateStore> store_;  // boards are stored in the order found, so the store is the queue
    std::vector<std::uint8_t> start_;
    // In play the level's start is the one board whose undo list holds only
    // the start's two entries (at the beginning, or after a restart); a
    // player's board reached by steps has more, whatever the search began from.
    std::uint32_t startAt_ = 0xFFFFFFFFu;
    std::unique_ptr<Running> running_;
    SolveResult result_;
    std::size_t triesRun_ = 0;
    std::size_t framesRun_ = 0;
    bool done_ = false;
};

}  // namespace halfway::sim
