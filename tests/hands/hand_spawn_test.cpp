/*
 * Checks what a level looks like right after both hands have spawned, before or just after the
 * first input. Each test builds a small level from text, where the start direction and length of a
 * hand are set, and then reads the board tiles, the length label, the snapshots and the controls.
 * The last test covers a start that fails because the hand's first cell is blocked.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "board/game_context.h"
#include "common/sim_level.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "flow/level_controller.h"
#include "hands/text_positioner.h"

using halfway::LevelController;

namespace {

// Bases at (2,2) and (6,2) in an open 9x5 room; each hand starts as given.
std::string Room(const char* leftDir, const char* rightDir, int leftLength = 3) {
    // Only the left length can vary; the right hand has 3. The last map row is y = 0, which puts
    // both bases on y = 2.
    return fmt::format(
        "name: room\nleft: {} {}\nright: {} 3\nmap:\n"
        "#########\n"
        "#.......#\n"
        "#.L...R.#\n"
        "#.......#\n"
        "#########\n",
        leftDir, leftLength, rightDir);
}

// The label's owner must carry a RectTransform, since the pointer is used without a check.
engine::Vec2 LabelAt(halfway::HandMovement& hand) {
    return hand.lengthText->Owner().GetComponent<engine::RectTransform>()->anchoredPosition;
}

}  // namespace

TEST(HandSpawn, BaseTileTurnAndLabelFollowTheStartDirection) {
    // Expected label places come from a default-built positioner, so changing its default values
    // does not break the table.
    const halfway::TextPositioner defaults;
    struct Case {
        const char* dir;
        bool left;
        const char* baseTile;
        int baseRot;
        int handRot;
        engine::Vec2 label;
    };
    // The label place goes with the base angle: 270 pairs with leftPos, 90 with rightPos and 0
    // with botPos. For vertical starts the two hands mirror each other, while for sideways starts
    // they share tile, angle and label.
    const Case cases[] = {
        {"up", true, "handBase", 270, 0, defaults.leftPos.xy()},
        {"up", false, "handBaseR", 90, 0, defaults.rightPos.xy()},
        {"down", true, "handBase", 90, 180, defaults.rightPos.xy()},
        {"down", false, "handBaseR", 270, 180, defaults.leftPos.xy()},
        {"left", true, "handBase", 0, 90, defaults.botPos.xy()},
        {"left", false, "handBase", 0, 90, defaults.botPos.xy()},
        {"right", true, "handBaseR", 0, 270, defaults.botPos.xy()},
        {"right", false, "handBaseR", 0, 270, defaults.botPos.xy()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} hand starting {}", c.left ? "left" : "right", c.dir));
        // The hand not under test starts up, so just one direction changes per case.
        test::SimLevel level(c.left ? Room(c.dir, "up") : Room("up", c.dir));
        ASSERT_TRUE(level);
        halfway::HandMovement& hand = c.left ? level.Left() : level.Right();
        const engine::CellPos base = c.left ? engine::CellPos{2, 2} : engine::CellPos{6, 2};
        // The hand stands one cell from its base in the start direction: a left hand starting down
        // is at (2,2) + (0,-1) = (2,1).
        const engine::CellPos first =
            base +
            halfway::HandMovement::v2ToV3Int(halfway::HandMovement::HandDirectionToVector2(hand.handStartDirection));
        EXPECT_EQ(level.HandTile(base.x, base.y), c.baseTile);
        EXPECT_EQ(level.HandRot(base.x, base.y), c.baseRot);
        EXPECT_EQ(level.HandTile(first.x, first.y), "hand");
        EXPECT_EQ(level.HandRot(first.x, first.y), c.handRot);
        // The arm starts with two entries, base and first cell, which share the start direction.
        // The first cell is free of charge, so the label still shows the full 3.
        ASSERT_EQ(hand.posDirSteps.size(), 2u);
        EXPECT_EQ(hand.posDirSteps[0].direction, hand.posDirSteps[1].direction);
        EXPECT_EQ(hand.currentHandPos, first);
        EXPECT_EQ(LabelAt(hand), c.label);
        EXPECT_EQ(hand.lengthText->text, "3");
    }
}

TEST(HandSpawn, EachHandTakesOneSnapshotAndEnablesControls) {
    test::SimLevel level(Room("up", "up"));
    ASSERT_TRUE(level);
    EXPECT_EQ(level.Stack().snapshots.size(), 2u);
    EXPECT_TRUE(halfway::GameContext::Of(level.App().GetScene()).levelController.controlsEnabled);
    EXPECT_TRUE(level.Stack().canRestart);
}

TEST(HandSpawn, EmptyLengthIsDrawnInTheNoLengthColour) {
    test::SimLevel level(Room("right", "left", 1), [](halfway::GameContext& game) {
        game.levelController.noLengthRemainingColor = {1.0f, 0.5f, 0.0f, 1.0f};
    });
    ASSERT_TRUE(level);
    EXPECT_EQ(level.Left().lengthText->text, "1") << "plain while length is left";
    // The hand goes from (3,2) to (3,3) and spends its single unit of length.
    level.Run("left up");
    EXPECT_EQ(level.Left().lengthRemaining, 0);
    // The channels are written as hex bytes, 0.5 becoming 80, and alpha is left out of the tag.
    EXPECT_EQ(level.Left().lengthText->text, "<color=#FF8000>0</color>");
}

// No "open:" line is given, so door A at (2,2) starts closed, right above the left base at (2,1).
TEST(HandSpawn, ClosedDoorOnTheFirstCellForcesARestartAndWritesNoHand) {
    test::SimLevel level(
        "name: blocked\nleft: up 3\nright: up 3\nmap:\n"
        "#######\n"
        "#.A...#\n"
        "#.L.R.#\n"
        "#######\n");
    ASSERT_TRUE(level);
    EXPECT_EQ(level.Events(), std::vector<std::string>{"StepStack.ForceRestart"});
    EXPECT_EQ(level.HandTile(2, 2), "") << "no hand under the door";
    // Just the base is recorded, because the first cell was never taken.
    EXPECT_EQ(level.Left().posDirSteps.size(), 1u);
    EXPECT_TRUE(halfway::GameContext::Of(level.App().GetScene()).levelController.controlsEnabled);
    // With fewer than three snapshots the restart restores nothing: only its sound plays.
    EXPECT_EQ(level.Sfx(), std::vector<std::string>{"restart"});
    // The cell to the right is free, so that refusal comes from the missing hand and not from an
    // obstacle.
    level.Run("left down\nleft right");
    EXPECT_EQ(level.Sfx(), (std::vector<std::string>{"restart", "handNotMove", "handNotMove"}))
        << "a hand-less hand refuses";
}
