// The hint as the game gives it, searched a slice a frame: the game plays on
// untouched meanwhile, a change of board drops the search, a second press
// does not start another, and leaving the game takes the search with it.
#include "flow/hint_giver.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/game_context.h"
#include "board/level.h"
#include "common/quiet_log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text_label.h"
#include "flow/level_controller.h"
#include "hands/hand_movement.h"
#include "level_format/level_file.h"
#include "sim/hint.h"
#include "sim/sim_script.h"
#include "sim/sim_session.h"
#include "undo/step_stack.h"

namespace {

using Json = nlohmann::json;

std::vector<halfway::LevelData> Levels() {
    std::vector<halfway::LevelData> levels;
    for (const char* file : {"cut.level", "door.level"}) {
        auto loaded = halfway::LoadLevelFile(std::string(HALFWAY_SOURCE_DIR "/tests/fixtures/levels/solver/") + file);
        EXPECT_TRUE(loaded) << loaded.error;
        if (loaded) levels.push_back(std::move(*loaded.level));
    }
    return levels;
}

// The game on the cut level, a step in, with a hint giver that searches a
// few tries a frame, so a search spans many frames.
class Hinting {
public:
    Hinting() : session_(std::make_unique<halfway::sim::Session>(Levels())) {
        Run("wait 1\naccept\nwait 1.2\nleft right\nsettle");
        auto givers = session_->Backend().GetScene().FindComponents<halfway::HintGiver>();
        EXPECT_EQ(givers.size(), 1u);
        giver_ = givers.empty() ? nullptr : givers.front();
        if (giver_) giver_->triesPerFrame = 4;
    }

    void Run(std::string_view script) {
        const auto parsed = halfway::sim::ParseScript(script, "hint-test");
        ASSERT_TRUE(parsed) << parsed.error;
        for (const auto& c : parsed.commands) session_->Run(c);
    }
    // Closes the game, as quitting does.
    void Close() {
        giver_ = nullptr;
        session_.reset();
    }
    // The hint a search in one go gives from the live board.
    std::string Expected() {
        const halfway::Level& level = session_->GetLevel();
        const auto hint =
            halfway::sim::HintFrom(Levels().front(), level.Owner().GetComponent<halfway::StepStack>()->LatestBoard());
        return hint.next ? "hint: " + halfway::sim::DescribeStep(*hint.next) : "";
    }
    halfway::HintGiver& Giver() { return *giver_; }
    engine::SceneObject& Label() { return giver_->label->Owner(); }
    std::string Text() { return Label().ActiveSelf() ? giver_->label->text : ""; }

    // All of the game a frame could show a search's trace in: the whole
    // state line and who listens to the game's events.
    Json Frame() {
        Json frame = Json::parse(session_->DumpState());
        const halfway::GameContext& g = halfway::GameContext::Of(session_->Backend().GetScene());
        frame["listeners"] = {g.levelController.LevelComplete.ListenerCount(), g.handMovement.ArmCut.ListenerCount(),
                              g.handMovement.CheckForButton.ListenerCount(), g.stepStack.ForceRestart.ListenerCount()};
        frame["flags"] = {g.levelController.forceReset, g.levelController.hasCutArmThisLevel,
                          g.levelController.hasCutArmThisAttempt, g.levelController.hasRestartedThisGame};
        return frame;
    }

    // Frames until the search is over and the label names a step, at most `most`.
    int FramesToAnswer(int most) {
        for (int frame = 1; frame <= most; ++frame) {
            Run("frames 1");
            if (!giver_->Searching()) return Text().starts_with("hint: move") ? frame : -1;
        }
        return -1;
    }

private:
    test::QuietLog quiet_;
    std::unique_ptr<halfway::sim::Session> session_;
    halfway::HintGiver* giver_ = nullptr;
};

// Frame for frame, the game with a search running is the game without one:
// board, undo list, flags, sounds, events heard, log, active scene and
// listeners; only the label differs, first thinking, then naming the step.
TEST(HintGiver, TheGamePlaysOnFrameForFrameAsIfNoSearchWereRunning) {
    constexpr int kFrames = 150;
    std::vector<Json> searched;
    int answeredAt = -1;
    {
        Hinting game;
        const std::string expected = game.Expected();
        ASSERT_FALSE(expected.empty());
        game.Giver().ShowHint();
        EXPECT_TRUE(game.Giver().Searching());
        for (int frame = 1; frame <= kFrames; ++frame) {
            game.Run("frames 1");
            searched.push_back(game.Frame());
            if (answeredAt < 0 && !game.Giver().Searching()) answeredAt = frame;
            if (frame == 30) {
                EXPECT_EQ(game.Text(), halfway::HintGiver::kThinkingText) << "a long search says so";
            }
        }
        EXPECT_EQ(game.Text(), expected);
    }
    ASSERT_GT(answeredAt, 30) << "the search spanned many frames";
    ASSERT_LT(answeredAt, kFrames);

    Hinting game;
    for (int frame = 1; frame <= kFrames; ++frame) {
        game.Run("frames 1");
        ASSERT_EQ(game.Frame(), searched[static_cast<std::size_t>(frame - 1)]) << "frame " << frame;
    }
}

// A step, an undo or a restart before the answer drops the search, and with
// it the thinking label: its hint would be for a board that is gone.
TEST(HintGiver, ANewBoardBeforeTheAnswerDropsTheSearch) {
    for (const char* change : {"left right", "undo", "restart"}) {
        SCOPED_TRACE(change);
        Hinting game;
        game.Giver().ShowHint();
        game.Run("wait 0.4");
        ASSERT_TRUE(game.Giver().Searching());
        ASSERT_EQ(game.Text(), halfway::HintGiver::kThinkingText);
        game.Run(std::string(change) + "\nframes 1");
        EXPECT_FALSE(game.Giver().Searching());
        EXPECT_FALSE(game.Label().ActiveSelf());
        game.Run("wait 3");
        EXPECT_EQ(game.Text(), "") << "no stale hint turns up later";
    }
}

// Pressing again while it searches neither starts over nor runs a second
// search beside it: the answer comes on the same frame as after one press.
// Once answered, a press searches afresh.
TEST(HintGiver, ASecondPressWhileSearchingChangesNothing) {
    int once = 0;
    {
        Hinting game;
        game.Giver().ShowHint();
        once = game.FramesToAnswer(400);
        ASSERT_GT(once, 10);
    }
    Hinting game;
    game.Giver().ShowHint();
    game.Run("frames 10");
    game.Giver().ShowHint();
    EXPECT_EQ(game.FramesToAnswer(400) + 10, once);
    game.Giver().ShowHint();
    EXPECT_TRUE(game.Giver().Searching());
    EXPECT_EQ(game.FramesToAnswer(400), once);
}

// A game closed mid-search takes the search's level with it, listeners and
// all, and leaves no scene active behind it.
TEST(HintGiver, LeavingTheGameMidSearchLeavesNothingBehind) {
    Hinting game;
    game.Giver().ShowHint();
    game.Run("frames 5");
    ASSERT_TRUE(game.Giver().Searching());
    // The search's level is a game of its own; it goes with the giver, and
    // nothing of it may outlive the game (the sanitizer sees what does).
    game.Close();
}

}  // namespace
