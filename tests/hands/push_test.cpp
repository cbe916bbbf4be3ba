#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/sim_level.h"
#include "engine/scene/scene_object.h"

using Strings = std::vector<std::string>;
using engine::CellPos;

namespace {

// The left hand starts at (2,1) facing right, with a block at (3,1); the row
// decides what lies ahead of the block at (4,1).
std::string BlockRow(const char* row, const char* extra = "", const char* right = "up") {
    return fmt::format(
        "name: push\nleft: right 3\nright: {} 3\n{}map:\n"
        "#########\n"
        "#.......#\n"
        "{}\n"
        "#########\n",
        right, extra, row);
}

}  // namespace

TEST(Push, BlockMovesOnlyIntoAFreeOrPassableCell) {
    struct Case {
        const char* what;
        std::string level;
        bool moves;
    };
    const Case cases[] = {
        {"an empty cell", BlockRow("#L.B...R#"), true},
        {"an open door", BlockRow("#L.BD..R#", "open: D\n"), true},
        {"a button", BlockRow("#L.Ba..R#", "button a: hold\n"), true},
        {"a wall", BlockRow("#L.B#..R#"), false},
        {"another block", BlockRow("#L.BB..R#"), false},
        {"a closed door", BlockRow("#L.BD..R#"), false},
        {"the other hand", BlockRow("#L.B.R..#", "", "left"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::SimLevel level(c.level);
        ASSERT_TRUE(level);
        level.Run("left right");
        if (c.moves) {
            EXPECT_EQ(level.ElementTile(4, 1), "pushable");
            EXPECT_EQ(level.ElementTile(3, 1), "");
            EXPECT_EQ(level.HandTile(3, 1), "hand");
            EXPECT_EQ(level.Sfx().front(), "blockPush");
            EXPECT_EQ(level.Sfx().back(), "handMove");
            EXPECT_EQ(level.Left().lengthRemaining, 2) << "a push costs one length like any step";
        } else {
            EXPECT_EQ(level.ElementTile(3, 1), "pushable");
            EXPECT_EQ(level.Left().currentHandPos, (CellPos{2, 1}));
            EXPECT_EQ(level.Sfx(), Strings{"handNotMove"});
        }
    }
}

TEST(Push, CutOffHandKeepsItsAngleAndNothingIsPushedWithoutLength) {
    test::SimLevel level(BlockRow("#L.H...R#"));
    ASSERT_TRUE(level);
    level.Board().elementTilemap->SetOrientation({3, 1}, {0, 0, 90});
    level.Run("left right");
    EXPECT_EQ(level.ElementTile(4, 1), "pushableHand");
    EXPECT_EQ(level.ElementRot(4, 1), 90);

    test::SimLevel tired(
        fmt::format("name: tired\nleft: right 0\nright: up 3\nmap:\n#########\n#.......#\n"
                    "#L.B...R#\n#########\n"));
    ASSERT_TRUE(tired);
    tired.Run("left right");
    EXPECT_EQ(tired.ElementTile(3, 1), "pushable");
}

namespace {

// The left hand (base (1,2), first cell (2,2)) faces the right hand's base at
// (3,2); the right arm leaves it to the right and turns up.
std::string BaseRoom(const char* rowAbove, const char* rowArm) {
    return fmt::format(
        "name: bases\nleft: right 3\nright: right 3\nmap:\n"
        "##########\n"
        "{}\n"
        "{}\n"
        "#L.R.....#\n"
        "#........#\n"
        "##########\n",
        rowAbove, rowArm);
}

struct ArmCell {
    CellPos at;
    std::string tile;
    int rot;
};

std::vector<ArmCell> ArmOf(test::SimLevel& level, halfway::HandMovement& hand) {
    std::vector<ArmCell> cells;
    for (const auto& s : hand.posDirSteps) {
        cells.push_back(
            {s.position, level.HandTile(s.position.x, s.position.y), level.HandRot(s.position.x, s.position.y)});
    }
    return cells;
}

}  // namespace

TEST(Push, PushingTheOtherBaseDragsTheWholeArm) {
    test::SimLevel level(BaseRoom("#........#", "#........#"));
    ASSERT_TRUE(level);
    level.Run("right right\nright up");  // right arm: base (3,2), (4,2), (5,2), hand (5,3)
    const std::vector<ArmCell> before = ArmOf(level, level.Right());
    const int length = level.Right().lengthRemaining;

    level.Run("left right");
    EXPECT_EQ(level.Sfx().back(), "handMove");
    EXPECT_EQ(level.Sfx()[level.Sfx().size() - 2], "blockPush");
    const std::vector<ArmCell> after = ArmOf(level, level.Right());
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].at, (before[i].at + CellPos{1, 0})) << i;
        EXPECT_EQ(after[i].tile, before[i].tile) << i;
        EXPECT_EQ(after[i].rot, before[i].rot) << i;
    }
    EXPECT_EQ(level.Right().currentHandPos, (CellPos{6, 3}));
    EXPECT_EQ(level.Right().lengthRemaining, length) << "the dragged arm keeps its length";
    EXPECT_EQ(level.Right().Owner().WorldPosition(), (engine::Vec3{4.5f, 2.5f, 0})) << "its object follows its base";
    EXPECT_EQ(level.HandTile(3, 2), "hand") << "the pusher stands where the base was";
    EXPECT_EQ(level.HandTile(2, 2), "armLine");
}

TEST(Push, DraggedArmStopsAtWallsBlocksClosedDoorsAndThePushersArm) {
    struct Case {
        const char* what;
        const char* above;  // row y=4
        const char* arm;    // row y=3
    };
    // The right hand's arm runs (3,2) (4,2) (5,2) (5,3); a push moves it to x+1.
    for (const Case& c : {Case{"a wall", "#........#", "#.....#..#"}, Case{"a block", "#........#", "#.....B..#"},
                          Case{"a closed door", "#........#", "#.....D..#"}}) {
        SCOPED_TRACE(c.what);
        test::SimLevel level(BaseRoom(c.above, c.arm));
        ASSERT_TRUE(level);
        level.Run("right right\nright up\nleft right");
        EXPECT_EQ(level.Sfx().back(), "handNotMove");
        EXPECT_EQ(level.HandTile(3, 2), "handBaseR") << "nothing moved";
        EXPECT_EQ(level.Right().currentHandPos, (CellPos{5, 3}));
    }
    {
        SCOPED_TRACE("the pusher's own arm");
        // The left hand loops over the right arm so that its arm lies where the
        // right hand would be dragged to.
        test::SimLevel level(
            fmt::format("name: loop\nleft: up 9\nright: right 3\nmap:\n"
                        "##########\n#........#\n#........#\n#.LR.....#\n#........#\n##########\n"));
        ASSERT_TRUE(level);
        // Right arm: base (3,2), hand (4,2). Left: base (2,2), (2,3), then over the
        // top (3,3) (4,3) (5,3), down (5,2) (5,1) and back under (4,1) (3,1).
        level.Run("left right\nleft right\nleft right\nleft down\nleft down\nleft left\nleft left");
        ASSERT_EQ(level.Left().currentHandPos, (CellPos{3, 1}));
        // The left hand now stands at (3,1) under the right base and pushes it up:
        // the right hand at (4,2) would land on (4,3), the left hand's arm.
        level.Run("left up");
        EXPECT_EQ(level.Sfx().back(), "handNotMove");
        EXPECT_EQ(level.HandTile(3, 2), "handBaseR");
    }
}

TEST(Push, AHandNeverPushesItsOwnBase) {
    test::SimLevel level("name: own\nleft: up 4\nright: up 3\nmap:\n#######\n#.....#\n#.....#\n#L...R#\n#######\n");
    ASSERT_TRUE(level);
    level.Run("left right\nleft down\nleft left");  // (1,2) -> (2,2) -> (2,1) -> into its base at (1,1)
    EXPECT_EQ(level.Sfx().back(), "handNotMove");
    EXPECT_EQ(level.HandTile(1, 1), "handBase");
}
