#include <gtest/gtest.h>

#include "common/sim_level.h"
#include "speedrun/stat_sender.h"

using Strings = std::vector<std::string>;

namespace {

// Left base (1,1) up, first cell (1,2); right base (5,1) up, first cell (5,2).
// A button a at (3,2) drives door A at (3,4), open; door C at (2,3) is closed.
constexpr const char* kRoom =
    "name: room\nleft: up 2\nright: up 4\nopen: A\nbutton a: hold C\nmap:\n"
    "#######\n"
    "#..A..#\n"
    "#.C...#\n"
    "#..a..#\n"
    "#L...R#\n"
    "#######\n";

}  // namespace

TEST(MoveStep, OutOfLengthRefusesOutwardButAllowsBack) {
    test::SimLevel level(kRoom);
    ASSERT_TRUE(level);
    level.Run("left right\nleft right");  // (1,2) -> (2,2) -> (3,2): length 2 used
    ASSERT_EQ(level.Left().lengthRemaining, 0);
    const auto snapshots = level.Stack().snapshots.size();
    level.Run("left up");
    EXPECT_EQ(level.Left().currentHandPos, (engine::CellPos{3, 2}));
    EXPECT_EQ(level.Sfx().back(), "handNotMove");
    EXPECT_EQ(level.Stack().snapshots.size(), snapshots) << "a refused step records nothing";
    level.Run("left left");
    EXPECT_EQ(level.Left().currentHandPos, (engine::CellPos{2, 2}));
    EXPECT_EQ(level.Left().lengthRemaining, 1);
    EXPECT_EQ(level.HandTile(3, 2), "") << "the cell left behind is cleared";
    EXPECT_EQ(level.HandTile(2, 2), "hand");
    EXPECT_EQ(level.HandRot(2, 2), 270) << "it keeps facing the way it first came in";
}

TEST(MoveStep, RefusedTargets) {
    // Left base (1,1) up, first cell (1,2); right base (5,1) up, first (5,2).
    constexpr const char* kOpen =
        "name: open\nleft: up 5\nright: up 5\nmap:\n"
        "#######\n"
        "#..C..#\n"
        "#.....#\n"
        "#.....#\n"
        "#L...R#\n"
        "#######\n";
    struct Case {
        const char* script;
        const char* why;
    };
    for (const Case& c : {Case{"left down", "its own base, before it has moved"}, Case{"left left", "a wall"},
                          Case{"right left\nright left\nright up\nright up", "a closed door"},
                          Case{"left right\nleft up\nleft left\nleft down", "its own arm"},
                          Case{"right up\nright left\nright left\nright left\nleft right\nleft right\nleft up",
                               "the other hand's arm"}}) {
        test::SimLevel level(kOpen);
        ASSERT_TRUE(level);
        level.Run(c.script);
        ASSERT_FALSE(level.Sfx().empty());
        EXPECT_EQ(level.Sfx().back(), "handNotMove") << c.why;
        EXPECT_EQ(std::count(level.Sfx().begin(), level.Sfx().end(), "handNotMove"), 1) << c.why;
    }
}

TEST(MoveStep, ButtonsAndOpenDoorsCanBeSteppedOn) {
    test::SimLevel level(kRoom);
    ASSERT_TRUE(level);
    level.Run("right left\nright left");  // onto the button at (3,2)
    EXPECT_EQ(level.HandTile(3, 2), "handPressButton") << "shown pressing after the check";
    EXPECT_EQ(level.HandRot(3, 2), 90) << "keeps its turn";
    level.Run("right up\nright up");  // off the button, onto the open door at (3,4)
    EXPECT_EQ(level.HandTile(3, 4), "hand");
    // On: the button flips and opens door C. Off: it flips back and C closes
    // on an empty cell, silently.
    EXPECT_EQ(level.Sfx(),
              (Strings{"handMove", "buttomPress", "doorOpen", "handMove", "buttomPress", "handMove", "handMove"}));
}

TEST(MoveStep, HeadOnMeetingSolvesTheLevel) {
    constexpr const char* kFacing =
        "name: facing\nleft: right 3\nright: left 3\nmap:\n"
        "#######\n"
        "#.....#\n"
        "#L...R#\n"
        "#.....#\n"
        "#######\n";
    {
        test::SimLevel level(kFacing);
        ASSERT_TRUE(level);
        level.Run("left right\nright left");
        EXPECT_TRUE(level.Complete());
        EXPECT_EQ(level.Sfx(), (Strings{"handMove", "endingClap", "handMove"}));
        EXPECT_EQ(level.Events(), Strings{"LevelController.LevelComplete"});
        EXPECT_EQ(level.HandTile(3, 2), "clasp");
        EXPECT_EQ(level.Right().posDirSteps.back().position, (engine::CellPos{3, 2}));
        EXPECT_EQ(level.Left().posDirSteps.back().position, (engine::CellPos{3, 2})) << "both arms end there";
        level.Run("left up\nright up");
        EXPECT_EQ(level.Sfx().size(), 3u) << "no moves after the level is complete";
    }
    {
        test::SimLevel level(kFacing);
        ASSERT_TRUE(level);
        // The right hand comes at the left hand from above: sideways.
        level.Run("left right\nright up\nright left\nright down");
        EXPECT_FALSE(level.Complete());
        EXPECT_EQ(level.Sfx().back(), "handNotMove");
    }
    {
        test::SimLevel level(kFacing);
        ASSERT_TRUE(level);
        // Both face left: the right hand runs into the left hand's back.
        level.Run("left up\nleft left\nleft down\nleft right\nright left\nright left");
        EXPECT_FALSE(level.Complete());
    }
}

TEST(MoveStep, EverySuccessfulStepRecordsOnceAndCounts) {
    test::SimLevel level(kRoom);
    ASSERT_TRUE(level);
    const int movesBefore = halfway::StatSender::Instance(level.App().GetScene()).totalMoves;
    level.Run("left right\nleft up\nright left\nleft left");  // the second runs into door C
    const int moved = static_cast<int>(std::count(level.Sfx().begin(), level.Sfx().end(), "handMove"));
    EXPECT_EQ(level.Stack().snapshots.size(), 2u + static_cast<std::size_t>(moved));
    EXPECT_EQ(halfway::StatSender::Instance(level.App().GetScene()).totalMoves - movesBefore, moved);
}
