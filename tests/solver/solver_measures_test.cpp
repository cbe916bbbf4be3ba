#include "sim/solver_measures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level_format/level_file.h"
#include "solver/replay.h"

using halfway::sim::Measure;
using halfway::sim::Mechanic;
using halfway::sim::Mechanics;
using halfway::sim::SolveMeasures;
using halfway::sim::SolveStep;

namespace {

halfway::LevelData Parse(const std::string& text) {
    auto loaded = halfway::ParseLevel(text, "inline.level");
    EXPECT_TRUE(loaded) << loaded.error;
    return loaded ? *loaded.level : halfway::LevelData{};
}

// One row: the hands face each other with `gap` empty cells between their
// first cells.
halfway::LevelData Corridor(int gap, int left, int right) {
    const std::string wall(static_cast<std::size_t>(gap) + 6, '#');
    return Parse("name: corridor\nleft: right " + std::to_string(left) + "\nright: left " + std::to_string(right) +
                 "\nmap:\n" + wall + "\n#L" + std::string(static_cast<std::size_t>(gap) + 2, '.') + "R#\n" + wall +
                 "\n");
}

// The left hand holds door A open on a, and the right comes through; the
// left stepping off a closes A, and a door closing on the right's arm cuts
// it, leaving the cut-off hand in the corridor between the hands for good.
const char* kHold = R"(name: hold
left: right 4
right: left 6
button a: hold A
map:
###########
#L..a..A.R#
###########
)";

// The right hand cannot move; the left shoves its base along the corridor
// and comes up under it.
const char* kShove = R"(name: shove
left: right 9
right: down 0
map:
##########
#L....R..#
######..##
######..##
##########
)";

// The left arm is too short for b; its cut-off hand, left by door C, is
// pushed the last cell.
const char* kRelay = R"(name: relay
left: right 4
right: up 6
open: C
button h: hold C
button b: hold D
map:
##########
#L.C...b##
######D###
#....h...#
########R#
##########
)";

// The toggle in the pocket closes A on the right base, which takes the board
// back to the start, and then opens C: the start comes back with C open,
// and only then can the right hand come out. Three steps to t, then the gap
// of four cells and the meeting, five steps shared between a left hand of
// four cells left and a right of two: 5 + 10 orders.
const char* kRemember = R"(name: remember
left: right 4
right: left 2
open: A
button t: toggle A C
place R on A
map:
##########
####t#####
#L....C.A#
##########
)";

Mechanics Of(std::initializer_list<Mechanic> list) {
    Mechanics m{};
    for (Mechanic x : list) m[static_cast<std::size_t>(x)] = true;
    return m;
}

std::string Names(const Mechanics& m) {
    SolveMeasures s;
    s.mechanics = m;
    return s.MechanicList();
}

}  // namespace

// In an open corridor every order of the same steps is a shortest solution,
// no board is a trap, and the boards are the pairs of arm lengths that still
// leave the hands apart.
TEST(SolverMeasures, CorridorCountsEveryOrderAndEveryBoard) {
    struct Case {
        int gap, left, right;
        std::size_t steps, solutions, reachable;
        bool oneHand;
    };
    for (const Case& c : {
             Case{2, 3, 3, 3, 8, 6, true},   // LL, LR, RL, RR, then either meets; i + j <= 2
             Case{1, 1, 1, 2, 2, 3, false},  // each has one cell: one walks, the other meets
             Case{2, 3, 0, 3, 1, 3, true},   // the right cannot move
         }) {
        SCOPED_TRACE("gap " + std::to_string(c.gap));
        const auto m = Measure(Corridor(c.gap, c.left, c.right));
        ASSERT_TRUE(m.measures);
        EXPECT_EQ(m.result.steps.size(), c.steps);
        EXPECT_EQ(m.measures->optimalSolutions, c.solutions);
        EXPECT_TRUE(m.measures->complete);
        EXPECT_EQ(m.measures->reachable, c.reachable);
        EXPECT_EQ(m.measures->deadStates, 0u);
        EXPECT_EQ(m.measures->oneHand, c.oneHand) << m.result.Script();
        EXPECT_EQ(Names(m.measures->mechanics), "");
    }
}

TEST(SolverMeasures, SwitchesAndRunsAreReadOffTheSolution) {
    struct Case {
        std::string hands;  // L or R a step
        int switches, longest;
        bool oneHand;
    };
    for (const Case& c : {Case{"L", 0, 1, true}, Case{"RRRR", 0, 4, true}, Case{"LLRL", 2, 2, false},
                          Case{"RRRLLRRRR", 2, 4, false}, Case{"LRLRLR", 5, 1, false}}) {
        std::vector<SolveStep> steps;
        for (char h : c.hands) steps.push_back({h == 'L', 0, false});
        SolveMeasures m;
        halfway::sim::MeasureRuns(steps, m);
        EXPECT_EQ(m.handSwitches, c.switches) << c.hands;
        EXPECT_EQ(m.longestRun, c.longest) << c.hands;
        EXPECT_EQ(m.oneHand, c.oneHand) << c.hands;
    }
}

// hold: of its 22 boards, the 8 without a cut-off hand can still meet (the
// left at each of its five cells with the right at its start, and the left
// on a with the right at each of its other three cells); in every other the
// cut-off hand lies between the hands in one row, for good. Its one
// solution is the left onto a, the right through, the left into it.
TEST(SolverMeasures, DeadBoardsAreTheOnesThatCanNeverMeet) {
    const auto m = Measure(Parse(kHold));
    ASSERT_TRUE(m.measures);
    EXPECT_EQ(m.result.Script(), "left right\nleft right\nright left\nright left\nright left\nleft right");
    EXPECT_EQ(m.measures->reachable, 22u);
    EXPECT_EQ(m.measures->deadStates, 14u);
    EXPECT_NEAR(m.measures->DeadShare(), 14.0 / 22.0, 1e-9);
    EXPECT_EQ(m.measures->optimalSolutions, 1u);
    EXPECT_EQ(m.measures->handSwitches, 2);
    EXPECT_EQ(m.measures->longestRun, 3);
}

TEST(SolverMeasures, MechanicsAreWhatTheSolutionDoes) {
    struct Case {
        const char* what;
        halfway::LevelData level;
        Mechanics expected;
    };
    const std::string& fixtures = test::kSolverFixtures;
    const std::vector<Case> cases{
        {"push", test::LoadLevel(fixtures + "push.level"), Of({Mechanic::PushBlock})},
        {"shove", Parse(kShove), Of({Mechanic::PushBase})},
        // Stepping off a on the meeting step would cut the right arm, but the
        // hands have met by then.
        {"hold", Parse(kHold), Of({Mechanic::HoldButton})},
        {"cut", test::LoadLevel(fixtures + "cut.level"), Of({Mechanic::ToggleButton, Mechanic::Cut})},
        {"relay", Parse(kRelay), Of({Mechanic::HoldButton, Mechanic::Cut, Mechanic::PushCutHand})},
        // A restart asked for on the first step has no start to go back to.
        {"restart", test::LoadLevel(fixtures + "restart.level"), Of({Mechanic::ToggleButton})},
        {"remember", Parse(kRemember), Of({Mechanic::ToggleButton, Mechanic::ForcedRestart})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto m = Measure(c.level);
        ASSERT_TRUE(m.measures);
        EXPECT_EQ(Names(m.measures->mechanics), Names(c.expected)) << m.result.Script();
    }
}

TEST(SolverMeasures, ARestartThatRemembersIsAShortestWay) {
    const auto m = Measure(Parse(kRemember));
    ASSERT_TRUE(m.measures);
    EXPECT_EQ(m.result.steps.size(), 8u);
    EXPECT_EQ(m.measures->optimalSolutions, 15u);
    test::ExpectReplayMeets(Parse(kRemember), m.result);
}

// Stopped early, the counts say only what they know.
TEST(SolverMeasures, AStateLimitLeavesTheUnknownUnset) {
    halfway::sim::SolveOptions options{};
    const auto whole = Measure(Parse(kHold), options);
    ASSERT_TRUE(whole.measures);
    ASSERT_LT(whole.result.statesAtSolution, whole.measures->reachable);
    options.maxStates = whole.result.statesAtSolution;
    const auto cut = Measure(Parse(kHold), options);
    ASSERT_TRUE(cut.measures);
    EXPECT_TRUE(cut.result.limitHit);
    EXPECT_FALSE(cut.measures->complete);
    EXPECT_EQ(cut.measures->deadStates, std::nullopt);
    EXPECT_EQ(cut.measures->reachable, options.maxStates);
    EXPECT_EQ(cut.result.Script(), whole.result.Script()) << "the same shortest solution";
}
