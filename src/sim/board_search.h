#pragma once

#include <cstddef>
#include <memory>

#include "level_format/level_data.h"
#include "sim/live_level.h"
#include "sim/solver.h"

namespace halfway::sim {

// The solver's breadth-first search over boards, run in stretches: Advance
// does a given number of tries and returns, so a game can spread a search
// over its frames and no frame waits for all of it. Run to its end, it finds
// what Solve finds (Solve is this, advanced until done).
//
// Between stretches the search's level is left as it stands. It is a game
// of its own, with its own scene and context, so a live game played
// between stretches neither hears the search nor is heard by it.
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
    // What became of the try just taken, its board at rest after `frames`
    // frames (-1: never).
    void Took(int frames);
    void Finish();

    LevelData level_;
    SolveOptions options_;
    std::unique_ptr<Running> running_;
    SolveResult result_;
    std::size_t triesRun_ = 0;
    std::size_t framesRun_ = 0;
    bool done_ = false;
};

}  // namespace halfway::sim
