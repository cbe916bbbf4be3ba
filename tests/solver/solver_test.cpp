#include "sim/solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "board/game_context.h"
#include "level_format/level_file.h"
#include "level_format/level_list.h"
#include "solver/replay.h"

using halfway::sim::Solve;
using halfway::sim::SolveOptions;
using halfway::sim::SolveResult;

namespace {

const std::string& kFixtures = test::kSolverFixtures;

halfway::LevelData Load(const std::string& path) { return test::LoadLevel(path); }

// A one-row corridor: the hands face each other with `gap` empty cells
// between their first cells, and `length` cells of arm each.
halfway::LevelData Corridor(int gap, int length) {
    const std::string wall(static_cast<std::size_t>(gap) + 6, '#');
    const std::string text = "name: corridor\nleft: right " + std::to_string(length) + "\nright: left " +
                             std::to_string(length) + "\nmap:\n" + wall + "\n#L" +
                             std::string(static_cast<std::size_t>(gap) + 2, '.') + "R#\n" + wall + "\n";
    auto loaded = halfway::ParseLevel(text, "corridor.level");
    EXPECT_TRUE(loaded) << loaded.error;
    return *loaded.level;
}

}  // namespace

// Each step closes the gap by one cell and the last one is the meeting, so a
// gap of k takes k + 1 steps; each hand moves at most `length` times (the
// meeting too uses a cell of arm), so it takes 2 * length >= k + 1.
TEST(Solver, CorridorTakesOneStepPerEmptyCellAndOneToMeet) {
    struct Case {
        int gap;
        int length;
        int steps;  // -1: no solution
    };
    for (const Case& c : {Case{0, 1, 1}, Case{3, 3, 4}, Case{5, 3, 6}, Case{4, 5, 5}, Case{5, 2, -1}, Case{0, 0, -1}}) {
        const halfway::LevelData level = Corridor(c.gap, c.length);
        const SolveResult r = Solve(level);
        SCOPED_TRACE("gap " + std::to_string(c.gap) + ", length " + std::to_string(c.length));
        EXPECT_FALSE(r.limitHit);
        if (c.steps < 0) {
            EXPECT_FALSE(r.solvable);
            EXPECT_TRUE(r.steps.empty());
            continue;
        }
        ASSERT_TRUE(r.solvable);
        EXPECT_EQ(r.steps.size(), static_cast<std::size_t>(c.steps));
        test::ExpectReplayMeets(level, r);
    }
}

// Why each count is the least is worked out in the fixture's comments.
TEST(Solver, FindsTheShortestWayThroughPushesTurnsDoorsAndCuts) {
    struct Case {
        const char* file;
        std::size_t steps;
        bool settles;  // some step needs the board to come to rest first
    };
    for (const Case& c : {Case{"push.level", 3, false}, Case{"around.level", 4, false}, Case{"door.level", 6, false},
                          Case{"cut.level", 8, true}}) {
        SCOPED_TRACE(c.file);
        const halfway::LevelData level = Load(kFixtures + c.file);
        const SolveResult r = Solve(level);
        ASSERT_TRUE(r.solvable);
        EXPECT_EQ(r.steps.size(), c.steps);
        const auto settling = std::count_if(r.steps.begin(), r.steps.end(), [](const auto& s) { return s.settles; });
        EXPECT_EQ(settling > 0, c.settles);
        const std::string script = r.Script();
        std::size_t settleLines = 0;
        for (std::size_t at = script.find("\nsettle"); at != std::string::npos; at = script.find("\nsettle", at + 1)) {
            ++settleLines;
        }
        EXPECT_EQ(settleLines, static_cast<std::size_t>(settling)) << "the sim waits where the search did";
        EXPECT_EQ(r.unstorable, 0u);
        EXPECT_EQ(r.unsettled, 0u);
        test::ExpectReplayMeets(level, r);
    }
}

// The search runs the real rules, but it puts boards back, keeps the undo
// list short and waits for boards to settle on its own: each board it reaches
// must be the one play reaches by the same steps.
TEST(Solver, EveryStepItTakesIsWhatPlayDoes) {
    for (const char* file : {"push.level", "door.level", "cut.level", "restart.level"}) {
        SCOPED_TRACE(file);
        const halfway::LevelData level = Load(kFixtures + file);
        std::vector<std::pair<std::vector<halfway::sim::SolveStep>, nlohmann::json>> seen;
        SolveOptions options;
        options.onStep = [&](const auto& path, halfway::Level& board) {
            seen.emplace_back(path, test::BoardJson(board));
        };
        Solve(level, options);
        ASSERT_GT(seen.size(), 10u);
        for (const auto& [path, board] : seen) {
            halfway::sim::Session session(level);
            const std::string script = halfway::sim::ScriptOf(path);
            test::Replay(session, script);
            EXPECT_EQ(test::BoardJson(session.GetLevel()), board) << script;
        }
    }
}

TEST(Solver, TriesEveryBoardBeforeSayingThereIsNoSolution) {
    const SolveResult r = Solve(Load(kFixtures + "walled.level"));
    EXPECT_FALSE(r.solvable);
    EXPECT_FALSE(r.limitHit);
    // Each hand has 20 arm shapes in its room (the walks of up to five cells
    // from the middle of a 3 by 3 room, round its base), and any shape of
    // one goes with any of the other.
    EXPECT_EQ(r.states, 20u * 20u);
    EXPECT_TRUE(r.Script().empty());
}

TEST(Solver, GivesUpAtTheStateLimit) {
    const halfway::LevelData level = Load(kFixtures + "around.level");
    SolveOptions options;
    options.maxStates = 5;
    const SolveResult r = Solve(level, options);
    EXPECT_FALSE(r.solvable);
    EXPECT_TRUE(r.limitHit);
    EXPECT_EQ(r.states, 5u);

    options.maxStates = Solve(level).states;  // exactly enough
    const SolveResult enough = Solve(level, options);
    EXPECT_TRUE(enough.solvable);
    EXPECT_FALSE(enough.limitHit);
}

TEST(Solver, LeavesTheGameStateAsItFoundIt) {
    engine::HeadlessBackend app;  // a game running while it searches
    halfway::GameContext& game = halfway::GameContext::Of(app.GetScene());
    game.levelController.controlsEnabled = true;
    game.levelController.hasCutArmThisLevel = true;
    // Cuts and restarts along the way set flags of their own.
    for (const char* file : {"cut.level", "restart.level"}) ASSERT_TRUE(Solve(Load(kFixtures + file)).solvable);
    EXPECT_TRUE(game.levelController.controlsEnabled);
    EXPECT_TRUE(game.levelController.hasCutArmThisLevel);
    EXPECT_FALSE(game.levelController.hasCutArmThisAttempt);
    EXPECT_FALSE(game.levelController.hasRestartedThisGame);
    EXPECT_FALSE(game.tilePool) << "the search's palette went with its level";
}

// Workers share each breadth-first level of boards, but the boards are taken
// in as one thread finds them: the same boards under the same numbers, the
// same steps between them and the same solution, for any number of workers.
TEST(Solver, EveryThreadCountFindsTheSameBoardsInTheSameOrder) {
    struct Edge {
        std::uint32_t from;
        std::uint32_t to;
        halfway::sim::SolveStep step;
        bool operator==(const Edge&) const = default;
    };
    struct Seen {
        SolveResult result;
        std::vector<Edge> edges;
    };
    const auto run = [](const halfway::LevelData& level, unsigned threads, std::size_t maxStates) {
        Seen seen;
        SolveOptions options;
        options.threads = threads;
        options.maxStates = maxStates;
        options.exploreAll = true;
        options.onEdge = [&seen](std::uint32_t from, std::uint32_t to, const halfway::sim::SolveStep& step) {
            seen.edges.push_back({from, to, step});
        };
        seen.result = Solve(level, options);
        return seen;
    };
    // Every mechanic, a level with no way to meet, and limits that stop the
    // search inside a breadth-first level.
    struct Case {
        const char* file;
        std::size_t maxStates;
    };
    for (const Case& c : {Case{"push.level", 2'000'000}, Case{"door.level", 2'000'000}, Case{"cut.level", 2'000'000},
                          Case{"restart.level", 2'000'000}, Case{"walled.level", 2'000'000}, Case{"walled.level", 77},
                          Case{"cut.level", 150}}) {
        SCOPED_TRACE(std::string(c.file) + " capped at " + std::to_string(c.maxStates));
        const halfway::LevelData level = Load(kFixtures + c.file);
        const Seen one = run(level, 1, c.maxStates);
        ASSERT_GT(one.edges.size(), 10u);
        for (unsigned threads : {2u, 7u}) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            const Seen many = run(level, threads, c.maxStates);
            EXPECT_EQ(many.result.Script(), one.result.Script());
            EXPECT_EQ(many.result.states, one.result.states);
            EXPECT_EQ(many.result.statesAtSolution, one.result.statesAtSolution);
            EXPECT_EQ(many.result.expanded, one.result.expanded);
            EXPECT_EQ(many.result.limitHit, one.result.limitHit);
            EXPECT_EQ(many.result.unsettled, one.result.unsettled);
            EXPECT_EQ(many.result.unstorable, one.result.unstorable);
            EXPECT_TRUE(many.edges == one.edges) << "the steps between boards differ";
        }
    }
}

// Keeps the shipped levels honest: each must have a solution, and the
// solution must play; and the search stops at the same meeting with the same
// boards found on any number of workers.
TEST(SolverShippedLevels, EveryLevelIsSolvable) {
    const auto list = halfway::LoadLevelList(HALFWAY_SOURCE_DIR "/levels/levels.txt");
    ASSERT_TRUE(list) << list.error;
    for (const auto& entry : list.levels) {
        SCOPED_TRACE(entry.name);
        const halfway::LevelData level = Load(entry.path.string());
        const SolveResult r = Solve(level);
        EXPECT_TRUE(r.solvable) << (r.limitHit ? "gave up at the state limit" : "no solution");
        if (r.solvable) test::ExpectReplayMeets(level, r);
        SolveOptions workers;
        workers.threads = 7;
        const SolveResult shared = Solve(level, workers);
        EXPECT_EQ(shared.Script(), r.Script());
        EXPECT_EQ(shared.states, r.states);
        EXPECT_EQ(shared.expanded, r.expanded);
    }
}
