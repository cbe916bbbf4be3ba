/*
 * Turns a document into a level and runs a search over its boards in slices. Start validates and
 * Begin sets up the search, or the Broken state if there is no level; Advance is then called until
 * it returns true. Changing the bound throws the search away and begins again on the same level.
 */
#include "editor/level_proof.h"

#include <fmt/format.h>

#include <algorithm>

#include "sim/board_search.h"

namespace halfway::editor {

LevelProof::LevelProof() = default;
// Defined here, where BoardSearch is a complete type, as the unique_ptr in the header must delete
// it.
LevelProof::~LevelProof() = default;

void LevelProof::Start(const Document& doc) {
    Validation v = Validate(doc);
    level_ = std::move(v.level);
    problem_ = std::move(v.problem);
    Begin();
}

void LevelProof::Begin() {
    search_.reset();
    solution_.clear();
    boards_ = 0;
    if (!level_) {
        state_ = State::Broken;
        return;
    }
    sim::SolveOptions options;
    options.maxStates = bound_;
    search_ = std::make_unique<sim::BoardSearch>(*level_, options);
    state_ = State::Searching;
}

bool LevelProof::Advance(std::size_t tries) {
    if (state_ != State::Searching) return true;
    const bool done = search_->Advance(tries);
    const sim::SolveResult& result = search_->Result();
    boards_ = result.states;
    if (!done) return false;
    if (result.solvable) {
        state_ = State::Solvable;
        solution_ = result.steps;
    } else {
        // Running out of boards proves nothing either way, so it is kept apart from a finished
        // search with no solution.
        state_ = result.limitHit ? State::NotProven : State::NoSolution;
    }
    // State, steps and count have been copied out by now, so the search can go.
    search_.reset();
    return true;
}

bool LevelProof::RaiseBound() {
    if (bound_ >= kMaxBound) return false;
    // From 300000 the bounds are 1200000, 4800000, 19200000, and then the clamp gives 20000000.
    SetBound(bound_ * 4);
    return true;
}

void LevelProof::SetBound(std::size_t bound) {
    bound_ = std::clamp<std::size_t>(bound, 1, kMaxBound);
    if (level_) Begin();
}

std::string LevelProof::Status() const {
    switch (state_) {
        case State::Broken:
            return problem_ ? Describe(*problem_) : "no level";
        case State::Searching:
            return fmt::format("proving... ({} boards so far)", boards_);
        case State::Solvable:
            return fmt::format("solvable in {} step{} ({} boards searched)", solution_.size(),
                               solution_.size() == 1 ? "" : "s", boards_);
        case State::NoSolution:
            return fmt::format("no solution ({} boards searched)", boards_);
        case State::NotProven:
            return fmt::format("not proven within {} boards", bound_);
    }
    return {};
}

const char* ToString(LevelProof::State state) {
    switch (state) {
        case LevelProof::State::Broken:
            return "broken";
        case LevelProof::State::Searching:
            return "searching";
        case LevelProof::State::Solvable:
            return "solvable";
        case LevelProof::State::NoSolution:
            return "no-solution";
        case LevelProof::State::NotProven:
            return "not-proven";
    }
    return "?";
}

}  // namespace halfway::editor
