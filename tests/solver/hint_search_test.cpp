// A hint searched for a slice at a time, as the game runs it between frames:
// the same answer as a search in one go, never more tries a slice than it is
// given, and nothing of it left in the game between slices.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "audio/sound_effects.h"
#include "board/game_context.h"
#include "engine/scene/scene.h"
#include "flow/level_controller.h"
#include "hands/hand_movement.h"
#include "level_format/level_file.h"
#include "sim/hint.h"
#include "solver/replay.h"
#include "undo/step_stack.h"

using halfway::sim::HintResult;
using halfway::sim::HintSearch;

namespace {

const std::string& kFixtures = test::kSolverFixtures;

halfway::LevelData Load(const std::string& path) { return test::LoadLevel(path); }

halfway::BoardRecord Latest(halfway::sim::Session& session) {
    return session.GetLevel().Owner().GetComponent<halfway::StepStack>()->LatestBoard();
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

// The steps of the level's solution up to its first cut, that last step
// without waiting for the arm to go: a board caught mid-cut.
std::string MidCut(const halfway::LevelData& level) {
    std::vector<halfway::sim::SolveStep> steps;
    for (const auto& s : halfway::sim::Solve(level).steps) {
        steps.push_back(s);
        if (s.settles) break;
    }
    steps.back().settles = false;
    return halfway::sim::ScriptOf(steps);
}

void ExpectSameHint(const HintResult& sliced, const HintResult& whole, const std::string& script) {
    EXPECT_EQ(sliced.next, whole.next) << script;
    EXPECT_EQ(sliced.stepsLeft, whole.stepsLeft) << script;
    EXPECT_EQ(sliced.limitHit, whole.limitHit) << script;
}

// Runs slices of `tries` until done, each held to its budget.
HintResult Sliced(HintSearch& search, std::size_t tries) {
    for (std::size_t slices = 0; !search.Done(); ++slices) {
        const std::size_t before = search.TriesRun();
        search.Advance(tries);
        EXPECT_LE(search.TriesRun() - before, tries) << "a slice kept to its tries";
        if (slices > 1'000'000) ADD_FAILURE() << "the search never ended";
    }
    return search.Result();
}

}  // namespace

// Whatever the slice, the search names the step a search in one go does,
// with its length, from boards play reached: starts, boards after pushes,
// doors and restarts, a board still mid-cut, a level with no way to meet,
// and a search cut short by its limit. A slice of one try stops between a
// try and the frames its board takes to rest, and inside those frames.
TEST(HintSearch, InSlicesOfAnySizeItNamesTheStepOfASearchInOneGo) {
    struct Case {
        const char* file;
        std::size_t maxStates = halfway::sim::kHintMaxStates;
    };
    for (const Case& c : {Case{"push.level"}, Case{"around.level"}, Case{"door.level"}, Case{"cut.level"},
                          Case{"restart.level"}, Case{"walled.level"}, Case{"door.level", 10}}) {
        const halfway::LevelData level = Load(kFixtures + c.file);
        std::vector<std::string> scripts;
        {
            scripts = ReachedBy(level, 5, 12);
            if (std::string(c.file) == "cut.level") scripts.push_back(MidCut(level));
        }
        for (const std::string& script : scripts) {
            SCOPED_TRACE(std::string(c.file) + " after:\n" + script);
            halfway::sim::Session session(level);
            test::Replay(session, script);
            if (session.Recorder().complete) continue;  // met: the level is over, nobody asks
            const halfway::BoardRecord board = Latest(session);
            const HintResult whole = halfway::sim::HintFrom(level, board, c.maxStates);
            for (std::size_t tries : {1u, 7u, 300u}) {
                HintSearch search(level, board, c.maxStates);
                ExpectSameHint(Sliced(search, tries), whole, script + "\nin slices of " + std::to_string(tries));
            }
        }
    }
}

// From the start a hint is the solver's first step, and the way it is the
// first step of is the solver's whole solution.
TEST(HintSearch, FromTheStartItIsTheSolversFirstStep) {
    for (const char* file : {"door.level", "cut.level", "restart.level"}) {
        SCOPED_TRACE(file);
        const halfway::LevelData level = Load(kFixtures + file);
        const halfway::sim::SolveResult solved = halfway::sim::Solve(level);
        ASSERT_TRUE(solved.solvable);
        halfway::sim::Session session(level);
        const HintResult hint = halfway::sim::HintFrom(level, Latest(session));
        ASSERT_TRUE(hint.next);
        EXPECT_EQ(*hint.next, solved.steps.front());
        EXPECT_EQ(hint.stepsLeft, solved.steps.size());
    }
}

// Hints are for playing: taking each hint in turn from a board a player
// reached meets in as many steps as the first one promised, here where the
// button restarts the level only once the list has a step to go back past.
// (Not from a board whose way back leads through the start: boards are told
// apart by what is on them, and the start stepped back to is taken for the
// start itself, whose list has no step to restart past.)
TEST(HintSearch, FollowingTheHintsMeetsInTheStepsTheyPromise) {
    struct Case {
        const char* file;
        const char* script;
    };
    for (const Case& c : {Case{"restart.level", "left up\nleft right"}, Case{"restart.level", "right up"},
                          Case{"cut.level", "left right"}, Case{"door.level", ""}, Case{"around.level", "left up"}}) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.script);
        const halfway::LevelData level = Load(kFixtures + c.file);
        halfway::sim::Session session(level);
        test::Replay(session, c.script);
        const HintResult first = halfway::sim::HintFrom(level, Latest(session));
        ASSERT_TRUE(first.next);
        std::size_t taken = 0;
        for (HintResult hint = first; hint.next && !session.Recorder().complete && taken <= first.stepsLeft;) {
            ++taken;
            test::Replay(session, halfway::sim::ScriptOf({*hint.next}));
            if (!session.Recorder().complete) hint = halfway::sim::HintFrom(level, Latest(session));
        }
        EXPECT_TRUE(session.Recorder().complete);
        EXPECT_EQ(taken, first.stepsLeft);
    }
}

namespace {

// Stands in for the live game: a scene of its own, class-wide flags as play
// left them, and a listener on the events a search's level raises.
struct LiveGame {
    LiveGame() {
        halfway::GameContext::Of(scene).levelController.controlsEnabled = true;
        halfway::GameContext::Of(scene).levelController.hasCutArmThisLevel = true;
        halfway::GameContext::Of(scene).levelController.hasUndoedThisGame = true;
        halfway::GameContext::Of(scene).levelController.LevelComplete.Subscribe<&LiveGame::Heard>(this);
        halfway::GameContext::Of(scene).handMovement.ArmCut.Subscribe<&LiveGame::HeardCell>(this);
        halfway::GameContext::Of(scene).stepStack.ForceRestart.Subscribe<&LiveGame::Heard>(this);
        halfway::GameContext::Of(scene).soundEffects.PlaySFX.Subscribe<&LiveGame::HeardSound>(this);
    }
    ~LiveGame() {
        halfway::GameContext::Of(scene).levelController.LevelComplete.Unsubscribe<&LiveGame::Heard>(this);
        halfway::GameContext::Of(scene).handMovement.ArmCut.Unsubscribe<&LiveGame::HeardCell>(this);
        halfway::GameContext::Of(scene).stepStack.ForceRestart.Unsubscribe<&LiveGame::Heard>(this);
        halfway::GameContext::Of(scene).soundEffects.PlaySFX.Unsubscribe<&LiveGame::HeardSound>(this);
    }

    void Heard() { ++heard; }
    void HeardCell(halfway::CellPos) { ++heard; }
    void HeardSound(halfway::SFX) { ++heard; }

    // Everything a slice could leave behind, as the game sees it.
    std::vector<long> Seen() const {
        return {heard,
                halfway::GameContext::Of(scene).levelController.controlsEnabled,
                halfway::GameContext::Of(scene).levelController.forceReset,
                halfway::GameContext::Of(scene).levelController.hasCutArmThisLevel,
                halfway::GameContext::Of(scene).levelController.hasCutArmThisAttempt,
                halfway::GameContext::Of(scene).levelController.hasUndoedThisGame,
                halfway::GameContext::Of(scene).levelController.hasRestartedThisGame,
                halfway::GameContext::Of(scene).levelController.LevelComplete.ListenerCount(),
                halfway::GameContext::Of(scene).handMovement.ArmCut.ListenerCount(),
                halfway::GameContext::Of(scene).handMovement.CheckForButton.ListenerCount(),
                halfway::GameContext::Of(scene).stepStack.ForceRestart.ListenerCount(),
                halfway::GameContext::Of(scene).soundEffects.PlaySFX.ListenerCount()};
    }

    engine::Scene scene;
    long heard = 0;
};

}  // namespace

// Between any two slices, and after the last, the game finds its own flags,
// listeners and active scene as it left them and has heard nothing of the
// cuts, restarts and meeting the search played; a search dropped half way
// goes without a trace too.
TEST(HintSearch, BetweenSlicesTheGameFindsEverythingAsItLeftIt) {
    struct Case {
        const char* file;
        const char* script;  // to a board whose search cuts, or restarts
        bool waits;          // on an arm going, frame by frame
    };
    for (const Case& c : {Case{"cut.level", "", true}, Case{"restart.level", "left up\nleft right", false}}) {
        SCOPED_TRACE(c.file);
        const halfway::LevelData level = Load(kFixtures + c.file);
        std::optional<halfway::BoardRecord> start;
        {
            halfway::sim::Session session(level);
            test::Replay(session, c.script);
            start = Latest(session);
        }
        LiveGame game;
        const std::vector<long> before = game.Seen();
        {
            HintSearch search(level, *start);
            while (!search.Advance(3)) {
                ASSERT_EQ(game.Seen(), before) << "after " << search.TriesRun() << " tries";
            }
            EXPECT_TRUE(search.Result().next) << "the search heard its meeting";
            if (c.waits) {
                EXPECT_GT(search.FramesRun(), 0u) << "the search waited on boards coming to rest";
            }
        }
        EXPECT_EQ(game.Seen(), before);
        {
            HintSearch dropped(level, *start);
            for (int i = 0; i < 5; ++i) dropped.Advance(1);
            ASSERT_FALSE(dropped.Done());
        }
        EXPECT_EQ(game.Seen(), before) << "a dropped search took its level's listeners with it";
    }
}
