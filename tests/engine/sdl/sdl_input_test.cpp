/*
 * Feeds hand-made SDL events to engine::SdlInput and reads the result back from the engine's
 * keyboard, mouse and touchscreen controls. HandleEvent tells by its return value whether an event
 * was used, and the scene's next frame makes the new state readable, so the tests feed first, run
 * a frame, then check. The fixture sets a window whose drawable is twice its size in points, so
 * positions must be both scaled and flipped to y-up. State carries over between frames within a
 * test, which the checks on held buttons, deltas and focus loss rely on.
 */
#include "engine/sdl/sdl_input.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/quiet_log.h"
#include "engine/headless/headless_backend.h"
#include "engine/input/input_system.h"
#include "engine/sdl/sdl_events.h"
#include "engine/sdl/sdl_key_names.h"

using engine::DeviceLayout;
using engine::Vec2;

namespace {

// A 2x high-DPI window: 800x600 points drawn at 1600x1200 pixels.
class SdlInputTest : public ::testing::Test {
protected:
    // The two sizes differ on purpose: with a scale of 1, code that mixed up points and pixels
    // would still pass.
    SdlInputTest() { sdl.SetScreenGeometry(800, 600, 1600, 1200); }

    // For events that must be used. Tests that expect an event to be refused call HandleEvent
    // themselves and check for false.
    void Feed(const SDL_Event& e) { EXPECT_TRUE(sdl.HandleEvent(e)) << "event type " << e.type; }
    void Frame() { scene.Frame(1.0f / 60.0f); }
    engine::InputSystem& Input() { return scene.Input(); }
    // The path must match exactly one control. If it matches none, the test fails here and (-1,
    // -1) is returned, since calling front() on an empty vector would be undefined.
    Vec2 Read(const char* path) {
        const auto controls = Input().ResolvePath(path);
        EXPECT_EQ(controls.size(), 1u) << path;
        return controls.empty() ? Vec2{-1, -1} : controls.front()->ReadVec2();
    }

    // The order counts: scene refers into app, and sdl is built from scene. Destruction runs
    // backwards, so sdl is gone before the input system it works on.
    engine::HeadlessBackend app;
    engine::Scene& scene = app.GetScene();
    engine::SdlInput sdl{scene.Input(), scene.Events()};
};

}  // namespace

// Uses an input system of its own, so that the only devices in it are those SdlInput adds. The
// inner scope ends SdlInput's life while that system is still there to be checked.
TEST(SdlInput, AddsKeyboardMouseAndTouchscreenAndRemovesThemAgain) {
    engine::InputSystem input;
    engine::HeadlessBackend other;
    {
        engine::SdlInput own(input, other.GetScene().Events());
        std::set<std::string> names;
        for (const engine::InputDevice* d : input.Devices()) names.insert(d->DisplayName());
        EXPECT_EQ(names, (std::set<std::string>{"Keyboard", "Mouse", "Touchscreen"}));
    }
    EXPECT_TRUE(input.Devices().empty());
}

TEST_F(SdlInputTest, KeysPressAndReleaseTheirControls) {
    const struct {
        SDL_Scancode key;
        const char* path;
    } cases[] = {
        {SDL_SCANCODE_W, "<Keyboard>/w"},
        {SDL_SCANCODE_A, "<Keyboard>/a"},
        {SDL_SCANCODE_Z, "<Keyboard>/z"},
        {SDL_SCANCODE_1, "<Keyboard>/1"},
        {SDL_SCANCODE_0, "<Keyboard>/0"},
        {SDL_SCANCODE_SPACE, "<Keyboard>/space"},
        {SDL_SCANCODE_RETURN, "<Keyboard>/enter"},
        {SDL_SCANCODE_KP_ENTER, "<Keyboard>/numpadEnter"},
        {SDL_SCANCODE_ESCAPE, "<Keyboard>/escape"},
        {SDL_SCANCODE_LEFT, "<Keyboard>/leftArrow"},
        {SDL_SCANCODE_UP, "<Keyboard>/upArrow"},
        {SDL_SCANCODE_RSHIFT, "<Keyboard>/rightShift"},
        {SDL_SCANCODE_LCTRL, "<Keyboard>/leftCtrl"},
        {SDL_SCANCODE_RALT, "<Keyboard>/rightAlt"},
        {SDL_SCANCODE_F1, "<Keyboard>/f1"},
        {SDL_SCANCODE_F12, "<Keyboard>/f12"},
        {SDL_SCANCODE_DELETE, "<Keyboard>/delete"},
        {SDL_SCANCODE_APOSTROPHE, "<Keyboard>/quote"},
        {SDL_SCANCODE_APPLICATION, "<Keyboard>/contextMenu"},
    };
    // The press is checked both as a held state and as an edge in that frame. Each key is let go
    // before the next row, so keys do not overlap.
    for (const auto& c : cases) {
        Feed(test::Key(c.key, true));
        Frame();
        EXPECT_TRUE(Input().IsPressed(c.path)) << c.path;
        EXPECT_TRUE(Input().WasPressedThisFrame(c.path)) << c.path;
        Feed(test::Key(c.key, false));
        Frame();
        EXPECT_FALSE(Input().IsPressed(c.path)) << c.path;
    }
}

// Compares two sets, so it fails in both directions: a control that no scancode reaches, or a key
// name that is no control. A scancode whose name is empty has no control and is left out. A
// control added to the keyboard layout therefore needs a key name as well.
TEST_F(SdlInputTest, EveryKeyboardControlHasAKeyAndEveryKeyNameIsAControl) {
    std::set<std::string> reached;
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
        const std::string_view name = engine::KeyControlName(static_cast<SDL_Scancode>(code));
        if (!name.empty()) reached.insert(std::string(name));
    }
    std::set<std::string> controls;
    for (const engine::InputDevice* d : Input().Devices()) {
        if (d->Layout() != DeviceLayout::Keyboard) continue;
        for (const auto& c : d->Controls()) controls.insert(c->Name());
    }
    EXPECT_EQ(reached, controls);
}

TEST_F(SdlInputTest, RepeatsAndKeysWithoutAControlAreLeftAlone) {
    test::QuietLog quiet;
    Feed(test::Key(SDL_SCANCODE_D, true));
    Feed(test::Key(SDL_SCANCODE_D, false));
    // A repeat that trails the release must not press the key again.
    EXPECT_FALSE(sdl.HandleEvent(test::Key(SDL_SCANCODE_D, true, true)));
    // The GUI key has no keyboard control here, so the event is refused, and without a log line,
    // as the check on quiet shows.
    EXPECT_FALSE(sdl.HandleEvent(test::Key(SDL_SCANCODE_LGUI, true)));
    Frame();
    EXPECT_FALSE(Input().IsPressed("<Keyboard>/d"));
    EXPECT_TRUE(quiet.Texts().empty());
}

// Position is (x * scale, drawable height - y * scale). In the 2x row, (100, 50) becomes (200,
// 1200 - 100) = (200, 1100). The delta is scaled and its y negated but not offset, so (3, 4)
// becomes (6, -8). In the 1.5x row y is 750 - 150 = 600.
TEST_F(SdlInputTest, MousePositionAndDeltaAreDrawablePixelsWithYUp) {
    const struct {
        const char* name;
        int windowW, windowH, drawableW, drawableH;
        int x, y, xrel, yrel;
        Vec2 position, delta;
    } cases[] = {
        {"same size, top-left corner", 800, 600, 800, 600, 0, 0, 0, 0, {0, 600}, {0, 0}},
        {"same size, moving down-right", 800, 600, 800, 600, 100, 50, 3, 4, {100, 550}, {3, -4}},
        {"2x high-DPI", 800, 600, 1600, 1200, 100, 50, 3, 4, {200, 1100}, {6, -8}},
        {"2x high-DPI, bottom-right", 800, 600, 1600, 1200, 800, 600, -1, -1, {1600, 0}, {-2, 2}},
        {"1.5x wide", 1000, 500, 1500, 750, 10, 100, 2, 0, {15, 600}, {3, 0}},
    };
    for (const auto& c : cases) {
        // The geometry is set before the move because the expected numbers depend on the size in
        // force when the event is handled.
        sdl.SetScreenGeometry(c.windowW, c.windowH, c.drawableW, c.drawableH);
        Feed(test::MouseMove(c.x, c.y, c.xrel, c.yrel));
        Frame();
        EXPECT_EQ(Read("<Mouse>/position"), c.position) << c.name;
        EXPECT_EQ(Read("<Mouse>/delta"), c.delta) << c.name;
    }
    // A frame without a mouse event clears the delta, while a position would stay.
    Frame();
    EXPECT_EQ(Read("<Mouse>/delta"), Vec2(0, 0)) << "a still mouse has no delta";
}

TEST_F(SdlInputTest, MouseButtonsAndWheel) {
    Feed(test::MouseButton(SDL_BUTTON_LEFT, true, 10, 20));
    Feed(test::MouseButton(SDL_BUTTON_RIGHT, true, 10, 20));
    Feed(test::MouseButton(SDL_BUTTON_MIDDLE, true, 10, 20));
    // The extra side button has no control, so the event must come back unused.
    EXPECT_FALSE(sdl.HandleEvent(test::MouseButton(SDL_BUTTON_X1, true, 10, 20)));
    Feed(test::Wheel(0, 2));
    Frame();
    EXPECT_TRUE(Input().IsPressed("<Mouse>/leftButton"));
    EXPECT_TRUE(Input().IsPressed("<Mouse>/rightButton"));
    EXPECT_TRUE(Input().IsPressed("<Mouse>/middleButton"));
    // x is 10 * 2 = 20 and y is 1200 - 20 * 2 = 1160. No move event was fed, so the position can
    // only come from the clicks.
    EXPECT_EQ(Read("<Mouse>/position"), Vec2(20, 1160)) << "a click moves the position too";
    EXPECT_EQ(Read("<Mouse>/scroll"), Vec2(0, 2));

    Feed(test::MouseButton(SDL_BUTTON_RIGHT, false, 10, 20));
    // Flipped means SDL has already reversed the sign, so both axes are negated: (1.5, 1) reads as
    // (-1.5, -1). The half step also shows that the precise fields are used, since the integer
    // field holds 1.
    Feed(test::Wheel(1.5f, 1, true));
    Frame();
    EXPECT_TRUE(Input().IsPressed("<Mouse>/leftButton"));
    EXPECT_FALSE(Input().IsPressed("<Mouse>/rightButton"));
    EXPECT_EQ(Read("<Mouse>/scroll"), Vec2(-1.5f, -1)) << "a flipped wheel reads the way the player turned it";
    Frame();
    EXPECT_EQ(Read("<Mouse>/scroll"), Vec2(0, 0));
}

TEST_F(SdlInputTest, MouseEventsCopiedFromTouchAreIgnored) {
    // A real move first, giving (200, 1000), so that the check at the end shows the copied events
    // left it alone rather than comparing with a default.
    Feed(test::MouseMove(100, 100));
    EXPECT_FALSE(sdl.HandleEvent(test::MouseMove(300, 300, 5, 5, SDL_TOUCH_MOUSEID)));
    EXPECT_FALSE(sdl.HandleEvent(test::MouseButton(SDL_BUTTON_LEFT, true, 300, 300, SDL_TOUCH_MOUSEID)));
    SDL_Event wheel = test::Wheel(0, 1);
    wheel.wheel.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(sdl.HandleEvent(wheel));
    Frame();
    EXPECT_EQ(Read("<Mouse>/position"), Vec2(200, 1000));
    EXPECT_FALSE(Input().IsPressed("<Mouse>/leftButton"));
    EXPECT_EQ(Read("<Mouse>/scroll"), Vec2(0, 0));
}

TEST_F(SdlInputTest, ThePrimaryFingerDrivesTheTouchscreen) {
    Feed(test::Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
    Frame();
    EXPECT_TRUE(Input().IsPressed("<Touchscreen>/press"));
    // Fingers come as fractions and are scaled to the drawable: 0.25 * 1600 = 400 across, and (1 -
    // 0.25) * 1200 = 900 up from the bottom.
    EXPECT_EQ(Read("<Touchscreen>/position"), Vec2(400, 900));

    // A second finger shows on the UI only; the first still owns the touchscreen.
    Feed(test::Finger(SDL_FINGERDOWN, 8, 0.75f, 0.75f));
    // The second finger's events are still handled, which Feed checks, but they must not show in
    // the position or delta below.
    Feed(test::Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f, 0.05f, 0.05f));
    Feed(test::Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f, 0.25f, 0.25f));
    Frame();
    EXPECT_EQ(Read("<Touchscreen>/position"), Vec2(800, 600));
    // Only finger 7 counts: 0.25 * 1600 = 400, and 0.25 * 1200 = 300 downwards, which is negative
    // with y up.
    EXPECT_EQ(Read("<Touchscreen>/delta"), Vec2(400, -300));

    Feed(test::Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    Frame();
    EXPECT_FALSE(Input().IsPressed("<Touchscreen>/press"));
    Feed(test::Finger(SDL_FINGERMOTION, 8, 0.9f, 0.9f, 0.1f, 0.1f));
    Frame();
    EXPECT_EQ(Read("<Touchscreen>/position"), Vec2(800, 600)) << "no finger takes over a lifted primary";

    // With the primary gone, the next finger down becomes it.
    Feed(test::Finger(SDL_FINGERDOWN, 9, 0.0f, 1.0f));
    Frame();
    EXPECT_TRUE(Input().IsPressed("<Touchscreen>/press"));
    EXPECT_EQ(Read("<Touchscreen>/position"), Vec2(0, 0));
}

TEST_F(SdlInputTest, StrayFingerEventsAreIgnored) {
    // Finger 3 was never put down, so its motion and its lift belong to no known touch and are
    // refused.
    EXPECT_FALSE(sdl.HandleEvent(test::Finger(SDL_FINGERMOTION, 3, 0.5f, 0.5f)));
    EXPECT_FALSE(sdl.HandleEvent(test::Finger(SDL_FINGERUP, 3, 0.5f, 0.5f)));
    EXPECT_FALSE(sdl.HandleEvent(test::Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f, 0, 0, SDL_MOUSE_TOUCHID)))
        << "SDL's touch copy of the mouse";
    Frame();
    EXPECT_FALSE(Input().IsPressed("<Touchscreen>/press"));
}

TEST_F(SdlInputTest, LosingFocusReleasesEverythingHeldEvenPressesStillQueued) {
    Feed(test::Key(SDL_SCANCODE_W, true));
    Feed(test::MouseButton(SDL_BUTTON_LEFT, true, 10, 10));
    Feed(test::Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    Frame();
    Feed(test::Key(SDL_SCANCODE_LSHIFT, true));  // not applied yet when focus goes
    Feed(test::FocusLost());
    Frame();
    for (const char* path : {"<Keyboard>/w", "<Keyboard>/leftShift", "<Mouse>/leftButton", "<Touchscreen>/press"}) {
        EXPECT_FALSE(Input().IsPressed(path)) << path;
    }
    // 10 * 2 = 20 and 1200 - 10 * 2 = 1180: losing focus releases the buttons but does not reset
    // the position.
    EXPECT_EQ(Read("<Mouse>/position"), Vec2(20, 1180)) << "the mouse stays where it was";

    // Nothing is left thinking it is down: the next press is a fresh one.
    Feed(test::Key(SDL_SCANCODE_W, true));
    // Finger 1 never sent an up event. Finger 2 can drive the touchscreen only because the focus
    // loss also forgot the old primary; it lands at 0.1 * 1600 = 160 and 0.9 * 1200 = 1080.
    Feed(test::Finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f));
    Frame();
    EXPECT_TRUE(Input().WasPressedThisFrame("<Keyboard>/w"));
    EXPECT_EQ(Read("<Touchscreen>/position"), Vec2(160, 1080));
}

TEST_F(SdlInputTest, OtherWindowEventsAreNotUsed) {
    SDL_Event e = test::FocusLost();
    e.window.event = SDL_WINDOWEVENT_RESIZED;
    EXPECT_FALSE(sdl.HandleEvent(e));
    e.type = SDL_USEREVENT;
    EXPECT_FALSE(sdl.HandleEvent(e));
}
