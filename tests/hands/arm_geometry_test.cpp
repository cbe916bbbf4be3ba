/*
 * Pins down the angles that arms and hands are drawn with, first on plain functions and then on a
 * board. The static HandMovement helpers are checked both ways, angle from direction and direction
 * from angle, and each quarter turn must match a single bend test and its angle. A simulated level
 * then walks a hand through turns and reads tiles and angles back from the cells, which also shows
 * whether movement hands the helpers the right step and stored direction.
 */
#include <gtest/gtest.h>

#include "common/sim_level.h"

using engine::CellPos;
using engine::Vec2;
using engine::Vec3;
using halfway::HandMovement;

TEST(ArmGeometry, AnglesOfDirections) {
    EXPECT_EQ(HandMovement::DirectionToEuler({0, -1}).z, 180);
    EXPECT_EQ(HandMovement::DirectionToEuler({0, 1}).z, 0);
    EXPECT_EQ(HandMovement::DirectionToEuler({-1, 0}).z, 90);
    EXPECT_EQ(HandMovement::DirectionToEuler({1, 0}).z, 270);
    EXPECT_EQ(HandMovement::DirectionToEuler({0, 0}).z, 270) << "anything else counts as right";

    // The way back has the same fallback: an angle that is no quarter turn, such as 45, reads as
    // right.
    EXPECT_EQ(HandMovement::EulerToDirection({0, 0, 180}), (Vec3{0, -1, 0}));
    EXPECT_EQ(HandMovement::EulerToDirection({0, 0, 0}), (Vec3{0, 1, 0}));
    EXPECT_EQ(HandMovement::EulerToDirection({0, 0, 90}), (Vec3{-1, 0, 0}));
    EXPECT_EQ(HandMovement::EulerToDirection({0, 0, 270}), (Vec3{1, 0, 0}));
    EXPECT_EQ(HandMovement::EulerToDirection({0, 0, 45}), (Vec3{1, 0, 0}));

    EXPECT_EQ(HandMovement::v2ToV3Int({-1, 0}), (CellPos{-1, 0, 0}));
    // Fractions are cut off towards zero. Rounding down would turn -0.9 into -1 and point at a
    // neighbouring cell.
    EXPECT_EQ(HandMovement::v2ToV3Int({0.9f, -0.9f}), (CellPos{0, 0, 0}));
    EXPECT_EQ(HandMovement::GetProjectedPosition({3, 4}, {0, -1}), (CellPos{3, 3, 0}));
    // Half a cell is added to x and y to reach the cell's centre, and z is dropped, so the 7
    // becomes 0.
    EXPECT_EQ(HandMovement::CorrectPositionalOffset({2, -1, 7}), (Vec3{2.5f, -0.5f, 0}));

    for (int d = 0; d < 4; ++d) {
        const Vec2 v = HandMovement::HandDirectionToVector2(static_cast<halfway::HandDirection>(d));
        EXPECT_EQ(HandMovement::EulerToDirection(HandMovement::DirectionToEuler(v)).xy(), v) << "reads back as set";
    }
}

TEST(ArmGeometry, EveryTurnIsExactlyOneBendWithItsAngle) {
    const Vec2 up{0, 1}, down{0, -1}, left{-1, 0}, right{1, 0};
    // The step just made, the direction stored with the cell it left, and the
    // angle of the bend drawn there.
    struct Case {
        Vec2 step;
        Vec2 before;
        int angle;
    };
    // Each row holds one bend walked from either end: right then down, and up then left, both join
    // bottom and left, so both need 270.
    const Case cases[] = {
        {down, right, 270}, {left, up, 270},    // bottom and left
        {down, left, 0},    {right, up, 0},     // bottom and right
        {up, right, 180},   {left, down, 180},  // top and left
        {up, left, 90},     {right, down, 90},  // top and right
    };
    for (const Case& c : cases) {
        const Vec3 before{c.before};
        // The four results add up as integers, so a sum of 1 rules out a turn that no test accepts
        // as well as one that two accept.
        const int holding = HandMovement::isBendDownLeft(c.step, before) +
                            HandMovement::isBendDownRight(c.step, before) + HandMovement::isBendUpLeft(c.step, before) +
                            HandMovement::isBendUpRight(c.step, before);
        EXPECT_EQ(holding, 1) << c.step.x << "," << c.step.y << " after " << c.before.x << "," << c.before.y;
        EXPECT_EQ(HandMovement::BendToEuler(c.step, c.before).z, c.angle);
    }
    // A step equal to the stored direction is no turn, so all four tests must refuse it.
    for (Vec2 straight : {up, down, left, right}) {
        EXPECT_FALSE(HandMovement::isBendDownLeft(straight, Vec3{straight}) ||
                     HandMovement::isBendDownRight(straight, Vec3{straight}) ||
                     HandMovement::isBendUpLeft(straight, Vec3{straight}) ||
                     HandMovement::isBendUpRight(straight, Vec3{straight}));
    }
}

TEST(ArmGeometry, GrowingArmDrawsBendsAndStraightsOnTheBoard) {
    test::SimLevel level(
        "name: turns\nleft: up 6\nright: down 3\nmap:\n"
        "########\n"
        "#.....R#\n"
        "#......#\n"
        "#......#\n"
        "#......#\n"
        "#L.....#\n"
        "########\n");
    ASSERT_TRUE(level);
    // Base (1,1) facing up; first cell (1,2).
    level.Run("left right\nleft right");
    // Entered from below, left to the right: the bend joins bottom and right.
    EXPECT_EQ(level.HandTile(1, 2), "armBend");
    EXPECT_EQ(level.HandRot(1, 2), 0);
    EXPECT_EQ(level.HandTile(2, 2), "armLine");
    // A straight lying flat has 90 whichever way it was walked into here, unlike a hand facing
    // right, which has 270.
    EXPECT_EQ(level.HandRot(2, 2), 90);
    // A cell shows its bend once the hand has left it: the step up turns (3,2) into a bend, the
    // step left does the same to (3,3) and puts the hand on (2,3).
    level.Run("left up\nleft left");
    EXPECT_EQ(level.HandTile(3, 2), "armBend");
    EXPECT_EQ(level.HandRot(3, 2), 180) << "up after right: top and left";
    EXPECT_EQ(level.HandTile(3, 3), "armBend");
    EXPECT_EQ(level.HandRot(3, 3), 270) << "left after up: bottom and left";
    level.Run("left down");
    EXPECT_EQ(level.HandTile(2, 3), "hand") << "(2,2) is the arm: the step down is refused";
    level.Run("left up\nleft up");
    EXPECT_EQ(level.HandTile(2, 3), "armBend");
    EXPECT_EQ(level.HandRot(2, 3), 90) << "up after left: top and right";
    EXPECT_EQ(level.HandTile(2, 4), "armLine");
    EXPECT_EQ(level.HandRot(2, 4), 0) << "a vertical straight";
    EXPECT_EQ(level.HandTile(2, 5), "hand");
    EXPECT_EQ(level.HandRot(2, 5), 0);
    // Two steps right, one up, one left and two up use all 6; the refused step down cost nothing.
    EXPECT_EQ(level.Left().lengthRemaining, 0);
}
