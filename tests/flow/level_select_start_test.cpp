// A level chosen in level select starts as cleanly as one reached by Accept:
// whatever the screen before it had under way is gone.
#include <gtest/gtest.h>

#include "common/game_session.h"
#include "engine/render/particle_emitter.h"
#include "flow/level_controller.h"
#include "flow/level_overview.h"
#include "flow/level_preview.h"
#include "input/generic_pause_menu_controller.h"

namespace {

using Json = nlohmann::json;

// Each test begins in level 0 of three, slid in and ready to play.
class ChosenLevel : public testing::Test {
protected:
    ChosenLevel() : game_({test::MeetingRoom("A"), test::MeetingRoom("B"), test::MeetingRoom("C")}) {
        game_.Run("wait 1\naccept\nwait 1.2");
        // Makes the level select button usable whatever the progress, since Choose asserts that it
        // is interactable.
        game_.Scene().FindComponents<halfway::GenericPauseMenuController>().front()->forceLevelSelectAvailable = true;
    }

    // Goes through the menu as a player would: Escape, the level select button, then the preview
    // of the zero-based level. The menu must be closed beforehand, as Escape on an open menu
    // closes it. A failed assertion leaves this helper, not the test that called it.
    void Choose(int level) {
        game_.Run("key escape");
        ASSERT_TRUE(game_.Button("LevelSelectButton")["interactable"].get<bool>());
        game_.TapOn("LevelSelectButton");
        const auto overviews = game_.Scene().FindComponents<halfway::LevelOverview>();
        ASSERT_FALSE(overviews.empty());
        game_.TapOn(overviews.front()->levelPreviews.at(static_cast<std::size_t>(level))->Owner());
        ASSERT_FALSE(game_.Menu()["open"].get<bool>()) << "the menu made way";
    }
    Json Game() { return game_.Dump()["game"]; }
    bool Shown(const char* panel) {
        const Json shown = Game()["shown"];
        for (const auto& p : shown) {
            if (p == panel) return true;
        }
        return false;
    }
    const halfway::LevelController& Flow() { return *game_.Scene().FindComponents<halfway::LevelController>().front(); }

    test::GameSession game_;
};

TEST_F(ChosenLevel, FromTheEndTitleTheChosenLevelIsPlayedNotSkipped) {
    // Through all three levels to the end title, and 5 s on, when it takes Accept.
    for (int i = 0; i < 3; ++i) {
        game_.Run(test::kMeet);
        // The first two levels go on through Accept. After the last, 11 s cover about 2 s to the
        // success view, 3.5 s to the end title and the 5 s before it takes Accept.
        game_.Run(i < 2 ? "wait 2.5\naccept\nwait 1.2" : "wait 11");
    }
    ASSERT_TRUE(Flow().canMoveToNextLevel);
    ASSERT_EQ(Game()["texts"]["titleScreenTitle"], "谢谢游玩！");
    ASSERT_TRUE(Flow().gameWinAboveParticles->IsEmitting());

    Choose(1);
    EXPECT_FALSE(Shown("titleScreen")) << "the end title goes";
    EXPECT_FALSE(Flow().gameWinAboveParticles->IsEmitting()) << "and its confetti";
    // Were this flag still set from the end title, the Start press below would be taken as Accept
    // and move on from the chosen level.
    EXPECT_FALSE(Flow().canMoveToNextLevel);
    game_.Run("pad start\nframes 2\nwait 1.2");
    EXPECT_EQ(Game()["currentLevel"], 1) << "Start does not skip the chosen level";
    EXPECT_EQ(Game()["prefs"]["currentLevel"]["int"], 1);
    EXPECT_TRUE(Game()["controlsEnabled"].get<bool>());
    game_.Run(test::kMeet);
    game_.Run("wait 2.5");
    EXPECT_TRUE(Shown("successScreen"));
    // Finishing level 1 saves 2, so the run carries on from the chosen level and not from where
    // the earlier one ended.
    EXPECT_EQ(Game()["prefs"]["currentLevel"]["int"], 2);
}

TEST_F(ChosenLevel, AChoiceWhileTheHandsMeetCancelsTheCompletion) {
    // No wait follows the meeting, so the choice falls in the pause before the success view, with
    // the tick and the slide still to come.
    game_.Run(test::kMeet);
    ASSERT_TRUE(game_.Dump()["complete"].get<bool>());
    Choose(2);
    // Within the slide-in the skip button waits, as at any level start.
    game_.Run("key escape");
    EXPECT_FALSE(game_.Button("SkipLevel")["interactable"].get<bool>());
    // The first Escape closed nothing but opened the menu, so this one closes it. The 3 s then
    // outlast the moment at which level 0's success view would have arrived.
    game_.Run("key escape\nwait 3");
    EXPECT_FALSE(Shown("successScreen")) << "level 0's completion never lands";
    EXPECT_EQ(Game()["ticks"], Json({false, false, false})) << "no tick for a level not finished";
    // The 2 comes from choosing level 2, not from finishing anything, which is why the ticks above
    // stay empty although the save has moved.
    EXPECT_EQ(Game()["prefs"]["currentLevel"]["int"], 2);
    // Still the play view; a completion that had slipped through would have moved the camera to
    // the success view.
    EXPECT_EQ(Game()["camera"], 0.0);
    EXPECT_TRUE(Game()["controlsEnabled"].get<bool>());
    EXPECT_FALSE(Flow().canMoveToNextLevel);
    game_.Run("key escape");
    EXPECT_TRUE(game_.Button("SkipLevel")["interactable"].get<bool>()) << "once it has slid in";
}

}  // namespace
