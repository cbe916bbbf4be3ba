/*
 * Drives the component that turns keys into gamepad stick values and reads the result back from
 * the stick controls themselves. Key changes go in through the keyboard device, a step runs the
 * component, and the tests resolve the stick paths to see what arrived. Letters and arrows feed
 * separate sticks, and a touch stick may write the same control, so the tests also cover who wins
 * and when nothing may be sent.
 */
#include "input/keyboard_sticks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/headless/headless_backend.h"
#include "engine/input/input_system.h"
#include "engine/input/virtual_control.h"

using engine::Vec2;

namespace {

class KeySticks : public testing::Test {
protected:
    KeySticks()
        : scene(backend.GetScene()),
          keyboard(scene.Input().AddDevice(engine::DeviceLayout::Keyboard)),
          sticks(scene.CreateObject("KeyboardSticks").AddComponent<halfway::KeyboardSticks>()) {}

    // A path that matches no control reads as a stick at rest, so the helpers work whether or not
    // a stick exists yet.
    Vec2 Control(const char* path) const {
        const auto controls = scene.Input().ResolvePath(path);
        return controls.empty() ? Vec2{} : controls.front()->ReadVec2();
    }
    Vec2 Left() const { return Control("<Gamepad>/leftStick"); }
    Vec2 Right() const { return Control("<Gamepad>/rightStick"); }

    // A key lands in the next frame, and so does the stick value it sends.
    void Key(const char* key, bool down) {
        scene.Input().SetButton(keyboard, key, down);
        backend.Step();
    }

    engine::HeadlessBackend backend;
    engine::Scene& scene;
    engine::InputDevice& keyboard;
    halfway::KeyboardSticks& sticks;
};

TEST_F(KeySticks, LettersDriveTheLeftStickAndArrowsTheRight) {
    const struct {
        const char* key;
        Vec2 left;
        Vec2 right;
    } cases[] = {
        {"w", {0, 1}, {0, 0}},          {"a", {-1, 0}, {0, 0}},         {"s", {0, -1}, {0, 0}},
        {"d", {1, 0}, {0, 0}},          {"upArrow", {0, 0}, {0, 1}},    {"leftArrow", {0, 0}, {-1, 0}},
        {"downArrow", {0, 0}, {0, -1}}, {"rightArrow", {0, 0}, {1, 0}},
    };
    for (const auto& c : cases) {
        Key(c.key, true);
        EXPECT_EQ(Left(), c.left) << c.key;
        EXPECT_EQ(Right(), c.right) << c.key;
        Key(c.key, false);
        EXPECT_EQ(Left(), (Vec2{0, 0})) << c.key << " released";
        EXPECT_EQ(Right(), (Vec2{0, 0})) << c.key << " released";
    }
}

TEST_F(KeySticks, TheKeyPressedLastWinsAndReleasingItFallsBack) {
    // Held keys act in order of pressing: d, w, a gives left from a. Letting go of w leaves d, a,
    // so a still wins; letting go of a then leaves d, which gives right.
    Key("d", true);
    Key("w", true);
    EXPECT_EQ(Left(), (Vec2{0, 1}));
    Key("a", true);
    EXPECT_EQ(Left(), (Vec2{-1, 0}));
    Key("w", false);  // not the newest: nothing changes
    EXPECT_EQ(Left(), (Vec2{-1, 0}));
    Key("a", false);
    EXPECT_EQ(Left(), (Vec2{1, 0})) << "back to the key still held";
    Key("d", false);
    EXPECT_EQ(Left(), (Vec2{0, 0}));

    // The two hands are independent.
    Key("s", true);
    Key("leftArrow", true);
    Key("upArrow", true);
    EXPECT_EQ(Left(), (Vec2{0, -1}));
    EXPECT_EQ(Right(), (Vec2{0, 1}));
    Key("upArrow", false);
    EXPECT_EQ(Right(), (Vec2{-1, 0}));
    EXPECT_EQ(Left(), (Vec2{0, -1}));
}

// A finger on the touch stick writes the same control the keys do; keys that
// have not changed must leave it alone.
TEST_F(KeySticks, UnchangedKeysNeverOverwriteATouchStick) {
    engine::VirtualControl touch(scene.Input(), "<Gamepad>/leftStick");
    touch.SendValue(Vec2{1, 0});
    // Ten frames, so that a component sending its idle value each frame would have wiped out the
    // touch value by now.
    backend.Step(10);
    EXPECT_EQ(Left(), (Vec2{1, 0})) << "idle keys send nothing";

    Key("w", true);
    EXPECT_EQ(Left(), (Vec2{0, 1})) << "a new key press does take over";
    touch.SendValue(Vec2{-1, 0});
    backend.Step(10);
    EXPECT_EQ(Left(), (Vec2{-1, 0})) << "a key still held is not sent again";
    // Releasing the last held key is a change, so it sends zero even though the touch stick wrote
    // the value last.
    Key("w", false);
    EXPECT_EQ(Left(), (Vec2{0, 0}));
}

TEST_F(KeySticks, SwitchingOffReleasesAHeldStick) {
    Key("d", true);
    Key("rightArrow", true);
    ASSERT_EQ(Left(), (Vec2{1, 0}));
    // Both keys are still physically down here, so the sticks return to rest only because
    // switching off sends the release.
    sticks.SetEnabled(false);
    backend.Step(2);
    EXPECT_EQ(Left(), (Vec2{0, 0}));
    EXPECT_EQ(Right(), (Vec2{0, 0}));

    // No key changes between off and on, so the held keys must be picked up from their current
    // state, not from a new press.
    sticks.SetEnabled(true);
    backend.Step(2);
    EXPECT_EQ(Left(), (Vec2{1, 0})) << "keys still down push again once back on";
}

}  // namespace
