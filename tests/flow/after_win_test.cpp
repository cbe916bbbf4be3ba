// Once the hands have met, play stays over until the next level starts: no
// timer left by an earlier cut, no closing of the menu, no device brings
// the controls back.
#include <gtest/gtest.h>

#include "common/game_session.h"
#include "flow/level_controller.h"
#include "hands/hand_movement.h"
#include "input/player_actions.h"

namespace {

using Json = nlohmann::json;

// The left hand starts in door A; the right hand's step down onto a (after
// a step up and back, so there is a start to restart to) closes it on an
// armless hand, which restarts the level and leaves the 2 s timer that gives
// controls back. The hands then meet at once: left, right, left.
halfway::LevelData CutThenMeet() {
    const auto loaded = halfway::ParseLevel(
        "name: cut then meet\nleft: right 4\nright: left 3\nopen: A\nbutton a: toggle A\nmap:\n"
        "#########\n"
        "#.......#\n"
        "#LA...R.#\n"
        "#....a..#\n"
        "#########\n",
        "cut.level");
    EXPECT_TRUE(loaded) << loaded.error;
    return *loaded.level;
}

TEST(AfterTheHandsMeet, NoTimerMenuOrDeviceBringsPlayBack) {
    test::GameSession game({CutThenMeet(), test::MeetingRoom("B")});
    game.Run("wait 1\naccept\nwait 1.2");
    game.Run("right up\nright down\nright down\nframes 2");
    ASSERT_EQ(game.Dump()["events"].back(), "StepStack.ForceRestart") << "the armless cut restarted the level";
    game.Run("left right\nright left\nleft right");
    ASSERT_TRUE(game.Dump()["complete"].get<bool>());
    const Json hands = game.Dump()["hands"];

    game.Run("wait 2.5");  // past the cut's timer, on the success screen
    EXPECT_FALSE(game.Dump()["game"]["controlsEnabled"].get<bool>());
    EXPECT_EQ(game.Dump()["game"]["prefs"]["currentLevel"]["int"], 1);
    game.Run("undo\nrestart\npad west\nframes 2");
    EXPECT_EQ(game.Dump()["hands"], hands) << "no undo or restart on the success screen";
    EXPECT_EQ(game.Dump()["game"]["prefs"]["currentLevel"]["int"], 1) << "the saved level stays the next one";

    game.Run("key escape\nkey escape\nframes 2");
    ASSERT_FALSE(game.Menu()["open"].get<bool>());
    for (const halfway::HandMovement* hand : game.Scene().FindComponents<halfway::HandMovement>())
        EXPECT_FALSE(hand->inputActions->Movement().enabled()) << "closing the menu does not wake the hands";
    game.Run("left left\nright right\nkey a\nstick left -1 0\nframes 30\nstick left 0 0");
    EXPECT_EQ(game.Dump()["hands"], hands) << "the hands stay clasped";

    game.Run("accept\nwait 1.2");
    EXPECT_EQ(game.Dump()["game"]["currentLevel"], 1);
    EXPECT_TRUE(game.Dump()["game"]["controlsEnabled"].get<bool>()) << "the next level plays";
}

}  // namespace
