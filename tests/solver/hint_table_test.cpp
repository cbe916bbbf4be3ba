#include "sim/hint_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "common/game_state.h"
#include "scene/level_file.h"
#include "sim/board_graph.h"
#include "solver/replay.h"

using halfway::sim::HintResult;
using halfway::sim::HintTable;

namespace {

const std::string kFixtures = HALFWAY_SOURCE_DIR "/tests/fixtures/levels/solver/";

halfway::LevelData Load(const std::string& path) {
    auto loaded = halfway::LoadLevelFile(path);
    EXPECT_TRUE(loaded) << loaded.error;
    return loaded ? *loaded.level : halfway::LevelData{};
}

// Scripts of steps play accepts, from the start: the start itself, then
// every `every`-th step the solver takes on its way, up to `most` of them.
std::vector<std::string> ReachedBy(const halfway::LevelData& level, std::size_t every, std::size_t most) {
    std::vector<std::string> scripts{""};
    std::set<std::string> seen;
    halfway::sim::SolveOptions options;
    std::size_t step = 0;
    options.onStep = [&](const auto& path, halfway::Level&) {
        const std::string script = halfway::sim::ScriptOf(path);
        if (step++ % every == 0 && scripts.size() < most && seen.insert(script).second) scripts.push_back(script);
    };
    halfway::sim::Solve(level, options);
    return scripts;
}

void ExpectSameHint(const HintResult& looked, const HintResult& searched, const std::string& script) {
    EXPECT_EQ(looked.next, searched.next) << script;
    EXPECT_EQ(looked.stepsLeft, searched.stepsLeft) << script;
    EXPECT_EQ(looked.limitHit, searched.limitHit) << script;
}

}  // namespace

// The table's step is the one a search from the player's board takes first,
// among several shortest ways too; a board with no way on says so.
TEST(HintTable, ALookUpNamesTheStepASearchFromThatBoardTakes) {
    for (const char* file :
         {"push.level", "around.level", "door.level", "cut.level", "restart.level", "walled.level"}) {
        test::GameStateGuard state;
        SCOPED_TRACE(file);
        const halfway::LevelData level = Load(kFixtures + file);
        const HintTable table = HintTable::Build(level);
        ASSERT_TRUE(table.Complete());
        for (const std::string& script : ReachedBy(level, 3, 40)) {
            test::GameStateGuard fresh;
            halfway::sim::Session session(level);
            test::Replay(session, script);
            if (session.Recorder().complete) continue;  // met: the level is over, nobody asks
            const halfway::BoardRecord board =
                session.GetLevel().Owner().GetComponent<halfway::StepStack>()->LatestBoard();
            const auto looked = table.Lookup(level, board);
            ASSERT_TRUE(looked) << "a board play reached is in the table:\n" << script;
            ExpectSameHint(*looked, halfway::sim::HintFrom(level, board), script);
        }
    }
}

// A table that stopped at its limit knows nothing for sure: every hint is
// searched for, and comes out as a search's.
TEST(HintTable, PastItsLimitTheHintIsSearchedFor) {
    test::GameStateGuard state;
    const halfway::LevelData level = Load(kFixtures + "door.level");
    const HintTable table = HintTable::Build(level, 10);
    EXPECT_FALSE(table.Complete());
    halfway::sim::Session session(level);
    test::Replay(session, "left right");
    const halfway::BoardRecord board = session.GetLevel().Owner().GetComponent<halfway::StepStack>()->LatestBoard();
    EXPECT_FALSE(table.Lookup(level, board));
    const HintResult searched = halfway::sim::HintFrom(level, board);
    ASSERT_TRUE(searched.next);
    ExpectSameHint(halfway::sim::HintWith(&table, level, board), searched, "left right");
}

// A board the walk never stored (here one caught mid-cut, before the arm
// has gone) is searched for from where it stands.
TEST(HintTable, ABoardItDoesNotHoldIsSearchedFrom) {
    test::GameStateGuard state;
    const halfway::LevelData level = Load(kFixtures + "cut.level");
    const HintTable table = HintTable::Build(level);
    ASSERT_TRUE(table.Complete());
    const halfway::sim::SolveResult solved = halfway::sim::Solve(level);
    std::vector<halfway::sim::SolveStep> untilCut;
    for (const auto& s : solved.steps) {
        untilCut.push_back(s);
        if (s.settles) break;
    }
    ASSERT_TRUE(untilCut.back().settles);
    untilCut.back().settles = false;  // the step, without waiting for the cut to end
    halfway::sim::Session session(level);
    test::Replay(session, halfway::sim::ScriptOf(untilCut));
    const halfway::BoardRecord board = session.GetLevel().Owner().GetComponent<halfway::StepStack>()->LatestBoard();
    EXPECT_FALSE(table.Lookup(level, board));
    ExpectSameHint(halfway::sim::HintWith(&table, level, board), halfway::sim::HintFrom(level, board), "mid-cut");
}

// Every board, every try: what the walk records of each is what the solver
// finds, so the table's distances are the solver's step counts.
TEST(HintTable, TheWalkKeepsEveryBoardAndTheStartsStepIsTheSolversFirst) {
    test::GameStateGuard state;
    const halfway::LevelData walled = Load(kFixtures + "walled.level");
    const halfway::sim::BoardGraph closed = halfway::sim::ExploreBoards(walled);
    EXPECT_FALSE(closed.limitHit);
    EXPECT_EQ(closed.boards.Size(), 20u * 20u);
    EXPECT_EQ(std::count(closed.next.begin(), closed.next.end(), halfway::sim::BoardGraph::kMeets), 0);

    const halfway::LevelData door = Load(kFixtures + "door.level");
    const halfway::sim::BoardGraph graph = halfway::sim::ExploreBoards(door);
    const halfway::sim::SolveResult solved = halfway::sim::Solve(door);
    EXPECT_GE(graph.boards.Size(), solved.states);
    EXPECT_GT(std::count(graph.next.begin(), graph.next.end(), halfway::sim::BoardGraph::kMeets), 0);
    halfway::sim::Session session(door);
    const halfway::BoardRecord start = session.GetLevel().Owner().GetComponent<halfway::StepStack>()->LatestBoard();
    const auto fromStart = HintTable::Build(door).Lookup(door, start);
    ASSERT_TRUE(fromStart);
    EXPECT_EQ(fromStart->stepsLeft, solved.steps.size());
    EXPECT_EQ(fromStart->next, solved.steps.front());
}

// Hints are for playing: taking each hint in turn from a board a player
// reached meets in as many steps as the first one promised, here where the
// button restarts the level only once the list has a step to go back past.
// (Not from a board whose way back leads through the start: boards are told
// apart by what is on them, and the start stepped back to is taken for the
// start itself, whose list has no step to restart past.)
TEST(HintTable, FollowingTheHintsMeetsInTheStepsTheyPromise) {
    struct Case {
        const char* file;
        const char* script;
    };
    for (const Case& c : {Case{"restart.level", "left up\nleft right"}, Case{"restart.level", "right up"},
                          Case{"cut.level", "left right"}, Case{"door.level", ""}, Case{"around.level", "left up"}}) {
        test::GameStateGuard state;
        SCOPED_TRACE(std::string(c.file) + ": " + c.script);
        const halfway::LevelData level = Load(kFixtures + c.file);
        const HintTable table = HintTable::Build(level);
        halfway::sim::Session session(level);
        test::Replay(session, c.script);
        const auto latest = [&] {
            return session.GetLevel().Owner().GetComponent<halfway::StepStack>()->LatestBoard();
        };
        const HintResult first = halfway::sim::HintWith(&table, level, latest());
        ASSERT_TRUE(first.next);
        std::size_t taken = 0;
        for (HintResult hint = first; hint.next && !session.Recorder().complete && taken <= first.stepsLeft;) {
            ++taken;
            test::Replay(session, halfway::sim::ScriptOf({*hint.next}));
            if (!session.Recorder().complete) hint = halfway::sim::HintWith(&table, level, latest());
        }
        EXPECT_TRUE(session.Recorder().complete);
        EXPECT_EQ(taken, first.stepsLeft);
    }
}
