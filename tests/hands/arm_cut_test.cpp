#include <gtest/gtest.h>

#include "board/game_context.h"
#include "common/sim_level.h"
#include "flow/level_controller.h"

using Strings = std::vector<std::string>;
using engine::CellPos;
using halfway::LevelController;

namespace {

std::string Map(const std::string& keys, const std::string& rows) { return test::LevelText(keys, rows, "cuts"); }

// The left hand walks right from (2,2) through the open door A at (3,2) onto
// hold button a at (5,2), which closes A on its own arm.
constexpr const char* kStraight =
    "name: straight\nleft: right 4\nright: up 2\nopen: A\nbutton a: toggle A\nmap:\n"
    "#########\n"
    "#.......#\n"
    "#L.A.a..#\n"
    "#......R#\n"
    "#########\n";

}  // namespace

TEST(ArmCut, DoorOnAStraightSegmentLeavesTheHandAsABlockAndRegrowsTheArm) {
    test::SimLevel level(kStraight);
    ASSERT_TRUE(level);
    level.Run("left right\nleft right\nleft right");  // (3,2) (4,2) then (5,2) presses a
    // At once: the cut cell is clear, the hand is a block with its angle.
    EXPECT_EQ(level.ButtonTile(3, 2), "doorClosed");
    EXPECT_EQ(level.HandTile(3, 2), "");
    EXPECT_EQ(level.HandTile(5, 2), "");
    EXPECT_EQ(level.ElementTile(5, 2), "pushableHand");
    EXPECT_EQ(level.ElementRot(5, 2), 270);
    EXPECT_EQ(level.HandTile(4, 2), "armLine") << "the rest goes cell by cell";
    EXPECT_FALSE(halfway::GameContext::Of(level.App().GetScene()).levelController.controlsEnabled);
    EXPECT_FALSE(level.Stack().canRestart);
    EXPECT_TRUE(halfway::GameContext::Of(level.App().GetScene()).levelController.hasCutArmThisLevel);
    const Strings cutSounds{"buttomPress", "doorOpen", "armCut", "handMove"};
    EXPECT_EQ(Strings(level.Sfx().end() - 4, level.Sfx().end()), cutSounds);

    level.Run("wait 0.2");  // outward from the cut first
    EXPECT_EQ(level.HandTile(4, 2), "");
    EXPECT_EQ(level.HandTile(2, 2), "armLine");
    EXPECT_EQ(level.Session().Recorder().particles.back(), (engine::Vec3{4.5f, 2.5f, 0})) << "at the cell's centre";
    EXPECT_EQ(level.Sfx().back(), "armDisappear");

    level.Run("wait 0.2");  // then inward, and the new hand grows at the base
    EXPECT_EQ(level.HandTile(2, 2), "hand");
    EXPECT_EQ(level.HandRot(2, 2), 270);
    EXPECT_EQ(level.Left().posDirSteps.size(), 2u);
    EXPECT_EQ(level.Left().lengthRemaining, 4);
    EXPECT_TRUE(halfway::GameContext::Of(level.App().GetScene()).levelController.controlsEnabled);
    EXPECT_TRUE(level.Stack().canRestart);
    EXPECT_FALSE(halfway::GameContext::Of(level.App().GetScene()).levelController.hasCutArmThisAttempt);
    EXPECT_EQ(level.Session().Recorder().particles.size(), 2u);
    EXPECT_EQ(level.Stack().snapshots.size(), 5u) << "the cutting step is recorded once, settled";
    EXPECT_EQ(level.Right().posDirSteps.size(), 2u) << "the other hand takes no part";

    // Undo brings the arm back whole, as before the step that closed the door.
    level.Run("undo");
    EXPECT_EQ(level.HandTile(3, 2), "armLine");
    EXPECT_EQ(level.HandTile(4, 2), "hand");
    EXPECT_EQ(level.ElementTile(5, 2), "");
    EXPECT_EQ(level.ButtonTile(3, 2), "doorOpen");
    EXPECT_FALSE(halfway::GameContext::Of(level.App().GetScene()).levelController.hasCutArmThisLevel)
        << "no cut-off hand is left";
}

TEST(ArmCut, DoorOnTheHandRemovesItWithoutABlock) {
    // The left hand stands in door A at (4,2); the right hand presses a.
    test::SimLevel level(Map("left: right 4\nright: left 3\nopen: A\nbutton a: toggle A\n",
                             "#########\n#.......#\n#L..A...#\n#....a.R#\n#########\n"));
    ASSERT_TRUE(level);
    level.Run("left right\nleft right\nright left");
    EXPECT_EQ(level.HandTile(4, 2), "");
    EXPECT_EQ(level.ElementTile(4, 2), "") << "a hand under the door just vanishes";
    level.Run("wait 0.2");
    EXPECT_EQ(level.HandTile(3, 2), "") << "from the hand's end towards the base";
    EXPECT_EQ(level.HandTile(2, 2), "armLine");
    level.Run("settle");
    EXPECT_EQ(level.HandTile(2, 2), "hand");
    EXPECT_TRUE(halfway::GameContext::Of(level.App().GetScene()).levelController.controlsEnabled);
}

TEST(ArmCut, AHandWithoutArmRestartsTheLevel) {
    // The left hand's first cell is door A; the right hand presses a on its second step.
    test::SimLevel level(Map("left: right 4\nright: left 3\nopen: A\nbutton a: toggle A\n",
                             "#########\n#.......#\n#LA.....#\n#....a.R#\n#########\n"));
    ASSERT_TRUE(level);
    level.Run("right up\nright down\nright left");
    EXPECT_EQ(level.Events(), (Strings{"HandMovement.ArmCut", "StepStack.ForceRestart"}));
    EXPECT_EQ(level.HandTile(2, 2), "hand") << "the restart put the hand back";
    EXPECT_EQ(level.ButtonTile(2, 2), "doorOpen");
    EXPECT_TRUE(level.Left().IsInvoking("DelayedActivateControlsAfterCut"));
    level.Run("wait 2");
    EXPECT_FALSE(level.Left().IsInvoking("DelayedActivateControlsAfterCut"));
    EXPECT_TRUE(halfway::GameContext::Of(level.App().GetScene()).levelController.controlsEnabled);
}

TEST(ArmCut, RegrowingOntoTheClosedDoorRestartsTheLevel) {
    // Door A is the left hand's first cell; the hand itself presses a.
    test::SimLevel level(Map("left: right 4\nright: up 2\nopen: A\nbutton a: toggle A\n",
                             "#########\n#.......#\n#LA.a...#\n#......R#\n#########\n"));
    ASSERT_TRUE(level);
    level.Run("left right\nleft right\nsettle");
    EXPECT_EQ(level.Events().back(), "StepStack.ForceRestart");
    EXPECT_EQ(level.HandTile(2, 2), "hand");
    EXPECT_EQ(level.ElementTile(4, 2), "") << "the start has no cut-off hand";
    EXPECT_TRUE(halfway::GameContext::Of(level.App().GetScene()).levelController.controlsEnabled);
    EXPECT_FALSE(level.Left().IsRemovingArm());
}

TEST(ArmCut, TwoDoorsOnOneArmMakeOneRemoval) {
    // Doors A (3,2) and C (5,2) both close when the hand reaches a at (7,2).
    test::SimLevel level(Map("left: right 6\nright: up 2\nopen: A C\nbutton a: toggle A C\n",
                             "##########\n#........#\n#L.A.C.a.#\n#.......R#\n##########\n"));
    ASSERT_TRUE(level);
    level.Run("left right\nleft right\nleft right\nleft right\nleft right");
    EXPECT_EQ(std::count(level.Events().begin(), level.Events().end(), "HandMovement.ArmCut"), 2);
    EXPECT_EQ(level.HandTile(3, 2), "");
    EXPECT_EQ(level.HandTile(5, 2), "");
    level.Run("settle");
    EXPECT_EQ(level.HandTile(2, 2), "hand");
    EXPECT_EQ(level.Left().posDirSteps.size(), 2u);
    for (int x = 3; x <= 7; ++x) EXPECT_EQ(level.HandTile(x, 2), "") << x;
    EXPECT_TRUE(halfway::GameContext::Of(level.App().GetScene()).levelController.controlsEnabled);
    EXPECT_EQ(level.Session().Recorder().particles.size(), 3u) << "(2,2), (4,2) and (6,2), each once";
}

TEST(ArmCut, BothArmsCutInOneCheckReturnControlsWithTheLastRemoval) {
    // Door A crosses the left arm (one cell to remove after the cut), door C
    // the right arm (three cells); the right hand presses a at (7,5).
    test::SimLevel level(Map("left: right 3\nright: up 5\nopen: A C\nbutton a: toggle A C\n",
                             "#########\n#......a#\n#.......#\n#.....C.#\n#L.A....#\n#.....R.#\n#########\n"));
    ASSERT_TRUE(level);
    level.Run("left right\nleft right");  // left arm: (2,2), A (3,2), hand (4,2)
    level.Run("right up\nright up\nright up\nright right");
    ASSERT_EQ(std::count(level.Events().begin(), level.Events().end(), "HandMovement.ArmCut"), 2);
    level.Run("wait 0.4");
    EXPECT_EQ(level.HandTile(2, 2), "hand") << "the left arm has regrown";
    EXPECT_FALSE(halfway::GameContext::Of(level.App().GetScene()).levelController.controlsEnabled)
        << "the right arm is still going";
    EXPECT_FALSE(level.Stack().canRestart);
    level.Run("settle");
    EXPECT_TRUE(halfway::GameContext::Of(level.App().GetScene()).levelController.controlsEnabled);
    EXPECT_TRUE(level.Stack().canRestart);
    EXPECT_EQ(level.HandTile(6, 2), "hand");
    EXPECT_EQ(level.Right().posDirSteps.size(), 2u);
    EXPECT_EQ(level.Left().posDirSteps.size(), 2u);
    EXPECT_EQ(level.ElementTile(4, 2), "pushableHand");
    EXPECT_EQ(level.ElementTile(7, 5), "pushableHand");
    level.Run("undo");
    // One undo takes back the whole cutting step: both arms whole, the right
    // hand one cell short of the button.
    EXPECT_EQ(level.HandTile(6, 5), "hand");
    EXPECT_EQ(level.HandTile(4, 2), "hand");
    EXPECT_EQ(level.ElementTile(7, 5), "");
    EXPECT_EQ(level.ElementTile(4, 2), "");
    EXPECT_EQ(level.ButtonTile(3, 2), "doorOpen");
}
