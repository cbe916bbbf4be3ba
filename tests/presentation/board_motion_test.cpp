// The picture catches up with the board: tiles slide between cells while the
// board itself has moved at once, a refused step nudges the hand, and reduced
// motion turns both off.
#include "presentation/board_motion.h"

#include <gtest/gtest.h>

#include "common/sim_level.h"
#include "engine/prefs/prefs_store.h"

namespace {

using engine::CellPos;
using engine::Vec2;

// The left hand starts next to a block with free cells behind it, walls above.
const std::string kPush = test::LevelText("left: right 3\nright: left 1\n",
                                          "########\n"
                                          "#L.B..R#\n"
                                          "########\n");

// With a screen, so the level is dressed as the game draws it.
halfway::sim::SessionOptions Drawn() {
    halfway::sim::SessionOptions options;
    options.screenSize = Vec2{1200.0f, 800.0f};
    return options;
}

halfway::BoardMotion& Motion(test::SimLevel& level) {
    return *level.Board().Owner().GetComponent<halfway::BoardMotion>();
}

TEST(BoardMotion, APushSlidesTheHandAndTheBlockWhileTheBoardHasMovedAlready) {
    const struct {
        const char* name;
        const char* reducedKey;  // stored before the level starts, or none
    } cases[] = {{"full motion", nullptr},
                 {"background still", "backgroundAnimDisabled"},
                 {"particles off", "particlesDisabled"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::SimLevel level(kPush, {}, "push.level", Drawn());
        ASSERT_TRUE(level);
        if (c.reducedKey) level.App().Prefs().SetInt(c.reducedKey, 1);
        level.Run("frames 1\nleft right\n");
        // The rules moved everything in the frame the stick was read.
        EXPECT_EQ(level.HandTile(3, 1), "hand");
        EXPECT_EQ(level.ElementTile(4, 1), "pushable");
        const Vec2 hand = Motion(level).HandOffset({3, 1, 0});
        const Vec2 block = Motion(level).ElementOffset({4, 1, 0});
        if (c.reducedKey) {
            EXPECT_EQ(hand.x, 0.0f);
            EXPECT_EQ(block.x, 0.0f);
            continue;
        }
        // Both pictures are still on their way in from the left.
        EXPECT_LT(hand.x, -0.05f);
        EXPECT_GT(hand.x, -1.0f);
        EXPECT_FLOAT_EQ(block.x, hand.x);
        EXPECT_EQ(hand.y, 0.0f);
        // Well within a step's pacing the slide is over.
        level.Run("wait 0.1\n");
        EXPECT_FALSE(Motion(level).Moving());
        EXPECT_EQ(Motion(level).HandOffset({3, 1, 0}).x, 0.0f);
    }
}

TEST(BoardMotion, ARefusedStepNudgesTheHandTowardTheBlockedCellAndBack) {
    test::SimLevel level(kPush, {}, "push.level", Drawn());
    ASSERT_TRUE(level);
    level.Run("frames 1\nleft up\n");  // a wall above
    EXPECT_EQ(level.Left().currentHandPos, (CellPos{2, 1, 0}));
    const Vec2 nudge = Motion(level).HandOffset({2, 1, 0});
    EXPECT_GT(nudge.y, 0.0f);
    EXPECT_LT(nudge.y, 0.3f);
    level.Run("wait 0.2\n");
    EXPECT_EQ(Motion(level).HandOffset({2, 1, 0}).y, 0.0f);
}

}  // namespace
