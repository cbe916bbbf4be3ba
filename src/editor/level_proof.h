#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/validation.h"
#include "level_format/level_data.h"
#include "sim/solver.h"

namespace halfway::sim {
class BoardSearch;
}

namespace halfway::editor {

// The solver's proof of the level being edited, run a slice at a time
// between frames (sim::BoardSearch) so the editor never waits on it: it
// finds a shortest solution, shows there is none, or gives up at a bound on
// the boards it stores, which the author can raise.
class LevelProof {
public:
    enum class State { Broken, Searching, Solvable, NoSolution, NotProven };

    // Tries a frame. A try costs up to about a microsecond on the shipped
    // levels, so a slice stays within a few milliseconds
    // (bench/editor_proof_bench.cpp); the editor plays nothing while it
    // proves, so it takes more a frame than the hint does.
    static constexpr std::size_t kTriesPerFrame = 4000;
    static constexpr std::size_t kDefaultBound = 300'000;
    static constexpr std::size_t kMaxBound = 20'000'000;

    LevelProof();
    ~LevelProof();
    LevelProof(const LevelProof&) = delete;
    LevelProof& operator=(const LevelProof&) = delete;

    // Starts again on a document; a search under way for an older one is
    // dropped. A document the reader refuses is Broken at once.
    void Start(const Document& doc);
    // Runs at most `tries` tries; true once the proof is over.
    bool Advance(std::size_t tries = kTriesPerFrame);
    bool Done() const { return state_ != State::Searching; }

    // Four times the boards, up to kMaxBound, and the proof starts again.
    // False when it is at the most already.
    bool RaiseBound();
    std::size_t Bound() const { return bound_; }
    void SetBound(std::size_t bound);

    State GetState() const { return state_; }
    // The shortest solution, once Solvable.
    const std::vector<sim::SolveStep>& Solution() const { return solution_; }
    std::size_t Boards() const { return boards_; }
    // The level as the reader took it; none when Broken.
    const std::optional<LevelData>& Level() const { return level_; }
    const std::optional<editor::Problem>& Fault() const { return problem_; }
    // "solvable in 11 steps (58 boards searched)", "no solution (...)",
    // "not proven within 300000 boards", "proving..." or the problem.
    std::string Status() const;

private:
    std::unique_ptr<sim::BoardSearch> search_;
    std::optional<LevelData> level_;
    std::optional<editor::Problem> problem_;
    State state_ = State::Broken;
    std::size_t bound_ = kDefaultBound;
    std::size_t boards_ = 0;
    std::vector<sim::SolveStep> solution_;

    void Begin();
};

const char* ToString(LevelProof::State state);

}  // namespace halfway::editor
