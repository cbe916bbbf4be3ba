#include <fmt/format.h>
#include <gtest/gtest.h>

#include "board/game_context.h"
#include "common/sim_level.h"
#include "flow/level_controller.h"
#include "input/generic_pause_menu_controller.h"

using engine::Vec2;
using halfway::HandMovement;

TEST(HandInput, SnapsStickValuesToOneDirection) {
    struct Case {
        Vec2 in;
        Vec2 out;
    };
    for (const Case& c : {Case{{0.6f, 0.4f}, {1, 0}}, Case{{0.4f, 0.6f}, {0, 1}}, Case{{0.5f, 0.5f}, {0, 0}},
                          Case{{0.96f, 0.97f}, {0, 1}}, Case{{0.97f, 0.3f}, {1, 0}}, Case{{0.5f, 0.2f}, {0, 0}},
                          Case{{-0.7f, 0.1f}, {-1, 0}}, Case{{0.1f, -1.0f}, {0, -1}}, Case{{0.0f, 0.0f}, {0, 0}},
                          Case{{1.5f, 0.0f}, {2, 0}}, Case{{0.51f, 0.0f}, {1, 0}}}) {
        EXPECT_EQ(HandMovement::GetDirFromV2(c.in), c.out) << c.in.x << "," << c.in.y;
    }
}

namespace {

// A long corridor so held moves never run out of room or length.
constexpr const char* kCorridor =
    "name: corridor\nleft: right 50\nright: left 3\nmap:\n"
    "################################\n"
    "#L...........................R.#\n"
    "################################\n";

}  // namespace

TEST(HandInput, HeldStickMovesAtOnceThenOncePerTick) {
    test::SimLevel level(kCorridor);
    ASSERT_TRUE(level);
    level.Run("stick left 1 0");
    std::vector<std::int64_t> moveFrames;
    for (int f = 0; f < 60; ++f) {
        const int before = level.Left().currentHandPos.x;
        level.Run("frames 1");
        if (level.Left().currentHandPos.x != before) moveFrames.push_back(level.App().GetScene().Time().FrameCount());
    }
    // 0.25 s ticks at 60 frames a second: the next try comes a frame after
    // the held time first passes the tick.
    ASSERT_EQ(moveFrames.size(), 4u);
    EXPECT_EQ(moveFrames[0], 2) << "the first move comes in the frame the stick leaves rest";
    for (std::size_t i = 1; i < moveFrames.size(); ++i) EXPECT_EQ(moveFrames[i] - moveFrames[i - 1], 16);
}

TEST(HandInput, ReleaseThenPushAgainMovesInThatFrame) {
    test::SimLevel level(kCorridor);
    ASSERT_TRUE(level);
    level.Run("stick left 1 0\nframes 3\nstick left 0 0\nframes 1\nstick left 1 0\nframes 1");
    EXPECT_EQ(level.Left().currentHandPos.x, 4) << "two pushes, two moves, no wait for the tick";
}

TEST(HandInput, RefusedTriesPlayNotMove) {
    test::SimLevel level(kCorridor);
    ASSERT_TRUE(level);
    level.Run("left up\nleft down\nleft right");
    EXPECT_EQ(level.Sfx(), (std::vector<std::string>{"handNotMove", "handNotMove", "handMove"}));
}

TEST(HandInput, OpenPauseMenuHoldsTheHands) {
    test::SimLevel level(kCorridor);
    ASSERT_TRUE(level);
    halfway::GameContext::Of(level.App().GetScene()).genericPauseMenuController.menuIsOpen = true;
    level.Run("stick left 1 0\nframes 30");
    EXPECT_EQ(level.Left().moveTickCounter, 0.0f);
    EXPECT_TRUE(level.Sfx().empty());
    halfway::GameContext::Of(level.App().GetScene()).genericPauseMenuController.menuIsOpen = false;
    level.Run("frames 1");
    EXPECT_EQ(level.Sfx(), std::vector<std::string>{"handMove"});
}

TEST(HandInput, DeadZoneAndPauseToggle) {
    test::SimLevel level(kCorridor);
    ASSERT_TRUE(level);
    halfway::GameContext::Of(level.App().GetScene()).genericPauseMenuController.deadzone =
        1.5f;  // keeps every hand still
    level.Run("left right");
    EXPECT_TRUE(level.Sfx().empty());
    halfway::GameContext::Of(level.App().GetScene()).genericPauseMenuController.deadzone = 0.2f;
    halfway::GameContext::Of(level.App().GetScene()).levelController.PauseToggle.Raise(true);
    level.Run("left right");
    EXPECT_TRUE(level.Sfx().empty()) << "paused: the action set is off";
    halfway::GameContext::Of(level.App().GetScene()).levelController.PauseToggle.Raise(false);
    level.Run("left right");
    EXPECT_EQ(level.Sfx(), std::vector<std::string>{"handMove"});
}

TEST(HandInput, AlreadyHeldStickMovesOnceEnabled) {
    test::SimLevel level(kCorridor);
    ASSERT_TRUE(level);
    level.Left().SetEnabled(false);
    level.Run("stick left 1 0\nframes 2");
    level.Left().SetEnabled(true);
    level.Run("frames 1");
    EXPECT_EQ(level.Left().currentHandPos.x, 3) << "no need to return to rest first";
}

// A window dragged or suspended delivers one frame of several seconds. It
// counts as at most a tenth of a second, so a held hand takes no burst of
// steps and timers do not all fire at once.
TEST(HandInput, AFrameOfSecondsCountsAsATenthAndTakesNoBurstOfSteps) {
    test::SimLevel level(kCorridor);
    ASSERT_TRUE(level);
    level.Run("stick left 1 0\nframes 2");
    const int start = level.Left().currentHandPos.x;
    engine::Scene& scene = level.App().GetScene();
    const double before = scene.Time().Now();
    scene.Frame(5.0f);
    EXPECT_NEAR(scene.Time().Now() - before, 0.1, 1e-6);
    EXPECT_LE(level.Left().currentHandPos.x - start, 1);
    // Pacing goes on as normal afterwards: one step per 0.25 s tick.
    for (int i = 0; i < 3; ++i) scene.Frame(5.0f);
    EXPECT_LE(level.Left().currentHandPos.x - start, 2);
}

// The dead zone is on the stick's own reach: a stick inside it is at rest,
// one pushed past it walks the hand along its dominant axis.
TEST(HandInput, TheDeadZoneIsOnTheSticksReach) {
    struct Case {
        float x, y, deadzone;
        bool moves;
    };
    for (const Case& c :
         {Case{0.45f, 0.0f, 0.2f, true}, Case{0.45f, 0.0f, 0.5f, false}, Case{0.3f, 0.2f, 0.2f, true},
          Case{0.1f, 0.1f, 0.2f, false}, Case{1.0f, 0.0f, 0.9f, true},  // a full push, as keys and touch sticks send
          Case{0.95f, 0.0f, 0.9f, true}}) {
        SCOPED_TRACE(fmt::format("stick ({}, {}) dead zone {}", c.x, c.y, c.deadzone));
        test::SimLevel level(
            kCorridor, [&](halfway::GameContext& game) { game.genericPauseMenuController.deadzone = c.deadzone; });
        ASSERT_TRUE(level);
        level.Run(fmt::format("stick left {} {}\nframes 2", c.x, c.y));
        EXPECT_EQ(level.Left().currentHandPos.x, c.moves ? 3 : 2);
    }
}

TEST(HandInput, AStickAtRestTriesNothingWhateverTheDeadZone) {
    for (const float deadzone : {0.0f, 0.05f}) {
        SCOPED_TRACE(deadzone);
        test::SimLevel level(kCorridor,
                             [&](halfway::GameContext& game) { game.genericPauseMenuController.deadzone = deadzone; });
        ASSERT_TRUE(level);
        level.Run("frames 30");
        EXPECT_TRUE(level.Sfx().empty()) << "no handNotMove from idle hands";
    }
}
