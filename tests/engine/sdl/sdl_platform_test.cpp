/*
 * Drives SdlPlatform with a null window and with a real one, and checks the sizes and full-screen
 * state it reports. The fixture starts SDL's video subsystem, opens an 800x600 window and records
 * the desktop size in `display`, which the full-screen and clamping checks measure against. The
 * offscreen test needs no SDL state, so it stays outside the fixture.
 */
#include "engine/sdl/sdl_platform.h"

#include <gtest/gtest.h>

#include <ostream>

#include "common/quiet_log.h"

using engine::Resolution;
using engine::SdlPlatform;

namespace engine {
// gtest finds this by argument-dependent lookup, so it has to live in Resolution's own namespace.
static void PrintTo(const Resolution& r, std::ostream* os) { *os << r.width << "x" << r.height; }
}  // namespace engine

namespace {

// A window on SDL's dummy video driver, whatever the environment asks for.
// It is shown: SDL leaves hidden windows out of full screen.
class SdlPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL chooses its driver while the subsystem starts, so the hint must be set first;
        // override priority beats the environment variable.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("test", 0, 0, 800, 600, SDL_WINDOW_RESIZABLE);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        SDL_DisplayMode mode{};
        ASSERT_EQ(SDL_GetCurrentDisplayMode(0, &mode), 0) << SDL_GetError();
        display = {mode.w, mode.h};
    }
    void TearDown() override {
        // gtest runs TearDown even after a fatal failure in SetUp, so the window can still be
        // null.
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }

    SDL_Window* window = nullptr;
    Resolution display;
};

}  // namespace

TEST(SdlPlatformOffscreen, ReadsTheFixedSizeAndKeepsTheBaseVersion) {
    SdlPlatform platform(nullptr, {640, 360});
    EXPECT_EQ(platform.WindowSize(), (Resolution{640, 360}));
    EXPECT_EQ(platform.DisplayResolution(), (Resolution{640, 360}));
    EXPECT_FALSE(platform.IsFullScreen());
    // Without a window only the full-screen state changes: the size stays 640x360 through both
    // calls.
    platform.SetFullScreen({1920, 1080});
    EXPECT_TRUE(platform.IsFullScreen());
    platform.SetWindowed({100, 100});
    EXPECT_FALSE(platform.IsFullScreen());
    EXPECT_EQ(platform.WindowSize(), (Resolution{640, 360}));
    EXPECT_EQ(platform.Version(), engine::NullPlatform().Version());

    EXPECT_FALSE(platform.QuitRequested());
    platform.Quit();
    EXPECT_TRUE(platform.QuitRequested());
}

TEST_F(SdlPlatformTest, ReadsTheWindowAndItsDisplay) {
    SdlPlatform platform(window);
    EXPECT_EQ(platform.WindowSize(), (Resolution{800, 600}));
    EXPECT_EQ(platform.DisplayResolution(), display);
    EXPECT_FALSE(platform.IsFullScreen());
}

TEST_F(SdlPlatformTest, GoesFullScreenAtTheDesktopSizeAndBackToAWindowWithinTheDisplay) {
    test::QuietLog quiet;
    SdlPlatform platform(window);
    platform.SetFullScreen({640, 480});
    EXPECT_TRUE(platform.IsFullScreen());
    // The desktop flag has two bits and shares one with exclusive full screen, so a plain non-zero
    // test would accept either mode.
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, SDL_WINDOW_FULLSCREEN_DESKTOP);
    EXPECT_EQ(platform.WindowSize(), display);

    // Each side is clamped on its own to 1..display: too wide at 300 high keeps the 300, and {0,
    // -5} becomes {1, 1}.
    const struct {
        Resolution asked, expected;
    } cases[] = {
        {{640, 480}, {640, 480}},
        {{display.width + 500, 300}, {display.width, 300}},
        {{300, display.height * 3}, {300, display.height}},
        {{0, -5}, {1, 1}},
    };
    for (const auto& c : cases) {
        // Every case leaves from full screen, so none inherits the previous case's windowed state.
        platform.SetFullScreen({});
        platform.SetWindowed(c.asked);
        EXPECT_FALSE(platform.IsFullScreen());
        EXPECT_EQ(platform.WindowSize(), c.expected) << c.asked.width << "x" << c.asked.height;
    }
    EXPECT_TRUE(quiet.Texts().empty());
}
