/*
 * Runs small drawn levels through scripted steps and checks what the button check after a step
 * does to the buttons, their doors and whatever lies under a closing door. The tests build a
 * session from map text, run steps, then read back pressed flags, layer tiles, hand positions and
 * recorded sounds. The sound list keeps growing across runs of one level, so later expectations
 * include the earlier steps. Its order shows the order of the effects, with handMove after the
 * sounds of the buttons and doors.
 */
#include <gtest/gtest.h>

#include "board/game_context.h"
#include "common/sim_level.h"
#include "flow/level_controller.h"

using Strings = std::vector<std::string>;
using engine::CellPos;

namespace {

// Rows are drawn from the top down, but cells count from the bottom left, so the last row is y 0.
// In the first test "#L.a....#" is the third of five rows, which puts a at (3,2).
std::string Map(const std::string& keys, const std::string& rows) { return test::LevelText(keys, rows, "buttons"); }

// Index 0 is button a and 1 is button b, even where b is drawn to the left of a. An index beyond
// the level's buttons makes at() throw, which fails the test.
bool Pressed(test::SimLevel& level, std::size_t button) {
    return level.Board().buttonListener->levelButtons.at(button).isPressed;
}

}  // namespace

TEST(ButtonCheck, HandPressesAndAnArmAcrossItDoesNot) {
    // Left hand from (2,2) walks right over hold button a at (3,2), which drives door A at (5,3).
    test::SimLevel level(Map("left: right 5\nright: up 2\nbutton a: hold A\n",
                             "#########\n#....A..#\n#L.a....#\n#......R#\n#########\n"));
    ASSERT_TRUE(level);
    level.Run("left right");
    EXPECT_TRUE(Pressed(level, 0));
    EXPECT_EQ(level.ButtonTile(3, 2), "buttonPressed");
    EXPECT_EQ(level.ButtonTile(5, 3), "doorOpen");
    EXPECT_EQ(level.HandTile(3, 2), "handPressButton");
    EXPECT_EQ(level.Sfx(), (Strings{"buttomPress", "doorOpen", "handMove"}));

    // The hand goes on from (3,2) to (4,2), leaving a piece of its arm on the button.
    level.Run("left right");
    EXPECT_FALSE(Pressed(level, 0)) << "an arm segment does not press";
    EXPECT_EQ(level.ButtonTile(3, 2), "button");
    EXPECT_EQ(level.ButtonTile(5, 3), "doorClosed") << "a hold-open door closes again";
    EXPECT_EQ(level.HandTile(4, 2), "hand") << "back to the plain hand off the button";
    // Releasing a hold button plays buttomPress as well, so the list holds it twice after one
    // press and one release.
    EXPECT_EQ(level.Sfx(), (Strings{"buttomPress", "doorOpen", "handMove", "buttomPress", "handMove"}))
        << "closing on an empty cell is silent";
}

TEST(ButtonCheck, BlocksPressAndAPusherTakingTheBlocksPlaceKeepsItPressed) {
    // Block at (3,2) next to hold button a at (4,2); a drives door A at (5,3).
    test::SimLevel level(Map("left: right 5\nright: up 2\nbutton a: hold A\n",
                             "#########\n#....A..#\n#L.Ba...#\n#......R#\n#########\n"));
    ASSERT_TRUE(level);
    level.Run("left right");
    EXPECT_TRUE(Pressed(level, 0)) << "the block pressed it";
    EXPECT_EQ(level.ButtonTile(5, 3), "doorOpen");
    // Hand and block move in the same step, the hand from 3 to 4 and the block from 4 to 5. The
    // check sees only the result, so the button is never found empty in between.
    level.Run("left right");
    EXPECT_EQ(level.ElementTile(5, 2), "pushable");
    EXPECT_TRUE(Pressed(level, 0)) << "the hand took the block's place";
    EXPECT_EQ(level.ButtonTile(5, 3), "doorOpen") << "nothing toggled";
    level.Run("left up");
    EXPECT_FALSE(Pressed(level, 0));
    EXPECT_EQ(level.ButtonTile(5, 3), "doorClosed");
}

TEST(ButtonCheck, TwoButtonsOnOneDoorToggleItTwiceAndLevelDataPressesOnlyAfterAStep) {
    // A block starts on button b at (3,2) and is pushed onto button a at (4,2)
    // while the hand steps onto b: both press in one check and both drive A.
    test::SimLevel level(Map("left: right 5\nright: up 2\nbutton a: hold A\nbutton b: hold A\nplace B on b\n",
                             "#########\n#....A..#\n#L.ba...#\n#......R#\n#########\n"));
    ASSERT_TRUE(level);
    EXPECT_FALSE(Pressed(level, 1)) << "not pressed before the first check";
    EXPECT_EQ(level.ButtonTile(3, 2), "button");
    level.Run("left right");
    EXPECT_TRUE(Pressed(level, 0));
    EXPECT_TRUE(Pressed(level, 1));
    EXPECT_EQ(level.ButtonTile(5, 3), "doorClosed") << "opened by a, closed again by b";
    // There is one doorOpen for two toggles, because the second one closes A on an empty cell and
    // makes no sound.
    EXPECT_EQ(level.Sfx(), (Strings{"blockPush", "buttomPress", "doorOpen", "buttomPress", "handMove"}));
}

TEST(ButtonCheck, ToggleButtonFlipsItsDoorsOnEveryArrival) {
    // Toggle button a at (3,2) drives door A at (3,4).
    test::SimLevel level(Map("left: right 6\nright: up 2\nbutton a: toggle A\n",
                             "#########\n#.......#\n#..A....#\n#.......#\n#L.a....#\n#......R#\n#########\n"));
    ASSERT_TRUE(level);
    level.Run("left right");
    EXPECT_EQ(level.ButtonTile(3, 2), "buttonTogglePressed");
    EXPECT_EQ(level.ButtonTile(3, 4), "doorOpen");
    level.Run("left right");
    EXPECT_EQ(level.ButtonTile(3, 2), "buttonTogglePressed") << "leaving changes only the flag";
    EXPECT_EQ(level.ButtonTile(3, 4), "doorOpen");
    // The hand returns from (4,2) to (3,2). This is the second arrival on a, so both the button
    // tile and the door flip back.
    level.Run("left left");
    EXPECT_EQ(level.ButtonTile(3, 2), "buttonToggle");
    EXPECT_EQ(level.ButtonTile(3, 4), "doorClosed");
}

TEST(ButtonCheck, ClosingDoorsDealWithWhatLiesUnderThem) {
    // The right hand steps onto toggle button a at (4,1), which closes the open door A.
    struct Case {
        const char* what;
        std::string level;
        const char* script;
        Strings sfxOfTheCheck;  // between the step and its handMove
    };
    const std::string keys = "left: right 3\nright: left 3\nopen: A\nbutton a: toggle A\n";
    // The doorOpen sound also goes with closing on something: it is expected for the block and the
    // bend, and missing for the empty cell.
    const Case cases[] = {
        {"a block is destroyed",
         Map(keys + "place B on A\n", "########\n#......#\n#L.A...#\n#...a.R#\n########\n"),
         "right left",
         {"buttomPress", "armDisappear", "doorOpen"}},
        {"an empty cell is silent",
         Map(keys, "########\n#......#\n#L.A...#\n#...a.R#\n########\n"),
         "right left",
         {"buttomPress"}},
        {"a bend stays under the door",
         Map("left: up 3\nright: left 3\nopen: A\nbutton a: toggle A\n",
             "########\n#......#\n#.A....#\n#.L.a.R#\n########\n"),
         "left right\nright left",
         {"buttomPress", "doorOpen"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::SimLevel level(c.level);
        ASSERT_TRUE(level);
        level.Run(c.script);
        // A copy, since the last entry is taken off below while the session's own list must stay
        // as it is.
        Strings sfx = level.Sfx();
        // Guards the iterator arithmetic below: with fewer sounds than expected, end() minus the
        // size would point before the start of the list.
        ASSERT_GE(sfx.size(), c.sfxOfTheCheck.size() + 1);
        EXPECT_EQ(sfx.back(), "handMove");
        sfx.pop_back();
        // Compares only the tail, so sounds of earlier steps, such as the bend case's first move,
        // do not matter.
        EXPECT_EQ(Strings(sfx.end() - static_cast<long>(c.sfxOfTheCheck.size()), sfx.end()), c.sfxOfTheCheck);
        // The door is at (3,2) in the first two cases and at (2,2) in the bend case.
        EXPECT_EQ(level.ButtonTile(3, 2) == "doorClosed" || level.ButtonTile(2, 2) == "doorClosed", true);
    }
    {
        // The levels of the loop are gone by now, so the block case is played again in a fresh one
        // to look at its board and particles.
        test::SimLevel level(cases[0].level);
        level.Run(cases[0].script);
        EXPECT_EQ(level.ElementTile(3, 2), "");
        ASSERT_EQ(level.Session().Recorder().particles.size(), 1u);
        EXPECT_EQ(level.Session().Recorder().particles[0], (engine::Vec3{3, 2, 0})) << "at the cell's corner";
    }
    {
        // The left hand starts on the door at (2,2) and steps right to (3,2), which turns the arm
        // on the door's cell into the bend.
        test::SimLevel level(cases[2].level);
        level.Run(cases[2].script);
        EXPECT_EQ(level.HandTile(2, 2), "armBend") << "the arm stays whole";
        EXPECT_TRUE(level.Events().empty()) << "no cut";
    }
}

TEST(ButtonCheck, DoorClosingOnAHandBaseRestartsTheLevel) {
    // The left base sits on door A; the right hand's second step presses a.
    test::SimLevel level(Map("left: right 3\nright: left 3\nopen: A\nbutton a: toggle A\nplace L on A\n",
                             "########\n#......#\n#.A....#\n#...a.R#\n########\n"));
    ASSERT_TRUE(level);
    level.Run("left right\nright left\nright left");
    EXPECT_EQ(level.Events().back(), "StepStack.ForceRestart");
    EXPECT_EQ(level.Left().currentHandPos, (CellPos{3, 2})) << "back at the start";
    EXPECT_EQ(level.Right().currentHandPos, (CellPos{5, 1}));
    // A starts open and the press closes it, so an open door here shows that the restart brought
    // back the doors along with the hands.
    EXPECT_EQ(level.ButtonTile(2, 2), "doorOpen");
    EXPECT_EQ(level.Stack().snapshots.size(), 3u) << "the start, then the pressing step's own snapshot";
    EXPECT_TRUE(halfway::GameContext::Of(level.App().GetScene()).levelController.controlsEnabled);
}

TEST(ButtonCheck, EveryCheckEndsWithTheButtonNotice) {
    test::SimLevel level(Map("left: right 3\nright: left 3\n", "#######\n#.....#\n#L...R#\n#######\n"));
    ASSERT_TRUE(level);
    int notices = 0;
    struct Counter {
        int* n;
        void On() { ++*n; }
    } counter{&notices};
    // Subscribed only after the level is built, so notices raised while building it would not be
    // counted.
    halfway::GameContext::Of(level.App().GetScene()).handMovement.CheckForButton.Subscribe<&Counter::On>(&counter);
    level.Run("left right\nleft down");  // one step, one refusal
    // The event holds a pointer to counter, which is destroyed before level because it is declared
    // later. Unsubscribing here keeps that pointer from outliving its object.
    halfway::GameContext::Of(level.App().GetScene()).handMovement.CheckForButton.Unsubscribe<&Counter::On>(&counter);
    EXPECT_EQ(notices, 1) << "after the step only; a refused try runs no check";
}
