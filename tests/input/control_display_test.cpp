/*
 * Checks that on-screen hints follow the kind of device last used. Input enters through the
 * scene's input system and a backend step delivers it; the controller then updates the method kept
 * in the game context, the change event goes out, and the display shows its gamepad or its
 * keyboard child. The tests look at both ends, the shared state and the visible child, and count
 * the events in between. They step the backend after sending input and before checking what it
 * did.
 */
#include "input/control_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/game_context.h"
#include "engine/headless/headless_backend.h"
#include "engine/input/input_system.h"
#include "engine/input/virtual_control.h"
#include "input/input_method_controller.h"

using engine::DeviceLayout;
using engine::Vec2;
using halfway::ControlDisplay;
using halfway::InputMethodController;

namespace {

// Lives outside the fixture because the handler is a plain function with no object to count in.
// Tests compare it with an earlier reading, so events raised during setup don't matter.
int changes = 0;
void CountChange() { ++changes; }

// The hints of one scene: a controller that follows the devices, and a
// display with a gamepad hint and a keyboard hint to switch between.
class Hints : public testing::Test {
protected:
    Hints() : scene(backend.GetScene()), input(scene.Input()) {
        // The counter outlives each fixture, so it starts again here, before the subscription and
        // before the controller exists.
        changes = 0;
        halfway::GameContext::Of(scene).inputMethodController.ControlInputChanged.Subscribe<&CountChange>();
        scene.CreateObject("InputMethodController").AddComponent<InputMethodController>();
        display = &MakeDisplay("Hints");
        backend.Step(1);
    }

    ControlDisplay& MakeDisplay(const std::string& name) {
        engine::SceneObject& object = scene.CreateObject(name);
        ControlDisplay& d = object.AddComponent<ControlDisplay>();
        d.Gamepad = &scene.CreateObject("Gamepad", &object);
        d.Keyboard = &scene.CreateObject("Keyboard", &object);
        return d;
    }

    // Reads the two children separately, so a display that turned one on without turning the other
    // off reports "both" rather than passing as switched.
    static std::string Showing(const ControlDisplay& d) {
        const bool pad = d.Gamepad->ActiveSelf();
        const bool keys = d.Keyboard->ActiveSelf();
        return pad && keys ? "both" : pad ? "gamepad" : keys ? "keyboard" : "none";
    }

    // Press and release each get their own step, so the control is back at rest and the next call
    // is a new press.
    void Press(engine::InputDevice& device, const char* control) {
        input.SetButton(device, control, true);
        backend.Step(1);
        input.SetButton(device, control, false);
        backend.Step(1);
    }

    engine::HeadlessBackend backend;
    engine::Scene& scene;
    engine::InputSystem& input;
    ControlDisplay* display = nullptr;
};

TEST_F(Hints, KeyboardHintsUntilAGamepadIsUsed) {
    EXPECT_EQ(Showing(*display), "keyboard");
    EXPECT_FALSE(halfway::GameContext::Of(scene).inputMethodController.PlayerUsingController);
    const int atStart = changes;

    engine::InputDevice& pad = input.AddDevice(DeviceLayout::Gamepad);
    engine::InputDevice& keyboard = input.AddDevice(DeviceLayout::Keyboard);
    backend.Step(3);
    EXPECT_EQ(Showing(*display), "keyboard") << "plugging a pad in is not using it";

    Press(pad, "buttonSouth");
    EXPECT_EQ(Showing(*display), "gamepad");
    EXPECT_TRUE(halfway::GameContext::Of(scene).inputMethodController.PlayerUsingController);
    EXPECT_EQ(changes - atStart, 1);
    Press(pad, "buttonEast");
    Press(pad, "start");
    EXPECT_EQ(changes - atStart, 1) << "more of the same device is no change";

    Press(keyboard, "e");
    EXPECT_EQ(Showing(*display), "keyboard");
    EXPECT_FALSE(halfway::GameContext::Of(scene).inputMethodController.PlayerUsingController);
    EXPECT_EQ(changes - atStart, 2);
}

TEST_F(Hints, WhatCountsAsUsingADevice) {
    engine::InputDevice& pad = input.AddDevice(DeviceLayout::Gamepad);
    engine::InputDevice& mouse = input.AddDevice(DeviceLayout::Mouse);
    engine::InputDevice& touch = input.AddDevice(DeviceLayout::Touchscreen);
    engine::InputDevice& keyboard = input.AddDevice(DeviceLayout::Keyboard);
    engine::VirtualControl onScreen(input, "<Gamepad>/leftStick");
    // Each row sends one value and says whether it should change the method. Moving a pointer or
    // finger does not count, while pressing a button does; a stick counts only past its press
    // point, so 0.9 switches and 0.1 does not.
    const struct {
        engine::InputDevice* device;  // null: the on-screen stick
        const char* control;
        Vec2 value;
        bool switches;
    } cases[] = {
        {&pad, "leftStick", {0.9f, 0.0f}, true},
        {&pad, "leftStick", {0.1f, 0.05f}, false},  // drift under the press point
        {&pad, "dpad", {0.0f, -1.0f}, true},
        {&pad, "rightTrigger", {1.0f, 0.0f}, true},
        {nullptr, "leftStick", {1.0f, 0.0f}, false},  // keys and touch sticks write a virtual pad
        {&mouse, "position", {300.0f, 200.0f}, false},
        {&mouse, "delta", {5.0f, 3.0f}, false},
        {&mouse, "scroll", {0.0f, 1.0f}, false},
        {&touch, "position", {10.0f, 10.0f}, false},
        {&touch, "delta", {4.0f, 0.0f}, false},
        {&mouse, "leftButton", {1.0f, 0.0f}, true},
        {&touch, "press", {1.0f, 0.0f}, true},
        {&keyboard, "space", {1.0f, 0.0f}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.device ? c.device->DisplayName() : "on-screen") << "/" << c.control);
        // Each case starts on the other method than the device's own.
        const bool padLike = c.device == &pad || c.device == nullptr;
        // These fields are written directly, which raises no event, so the display is told by hand
        // below. Both must agree, or the case would start from a half-switched state.
        halfway::GameContext::Of(scene).inputMethodController.PlayerUsingController = !padLike;
        halfway::GameContext::Of(scene).inputMethodController.method =
            padLike ? halfway::InputMethod::Keyboard : halfway::InputMethod::Gamepad;
        display->OnControlInputChanged();
        // Read after the setup, so only events caused by this case's input are counted.
        const int before = changes;

        if (c.device)
            input.QueueValue(*c.device, c.control, c.value);
        else
            onScreen.SendValue(c.value);
        backend.Step(1);
        // A switching case ends on the device's own method, the others stay where they started.
        // The stick at 0.9 starts on keyboard and ends on gamepad; the mouse position starts on
        // gamepad and stays there.
        const bool expected = c.switches ? padLike : !padLike;
        EXPECT_EQ(halfway::GameContext::Of(scene).inputMethodController.PlayerUsingController, expected);
        EXPECT_EQ(Showing(*display), expected ? "gamepad" : "keyboard");
        EXPECT_EQ(changes - before, c.switches ? 1 : 0);

        // Back to rest before the next case, since the rows share devices: the 0.1 drift must not
        // begin from a stick still held at 0.9.
        if (c.device)
            input.QueueValue(*c.device, c.control, Vec2{});
        else
            onScreen.Release();
        backend.Step(1);
    }
}

TEST_F(Hints, ADisplayMadeLaterShowsTheMethodInUse) {
    engine::InputDevice& pad = input.AddDevice(DeviceLayout::Gamepad);
    Press(pad, "buttonNorth");
    ASSERT_EQ(Showing(*display), "gamepad");

    // Made after the change event has gone out, so it can't learn the method from that event and
    // must take it from the current state.
    ControlDisplay& late = MakeDisplay("LateHints");
    backend.Step(1);
    EXPECT_EQ(Showing(late), "gamepad");

    // Hidden hints keep following, so they are right when shown again.
    late.Owner().SetActive(false);
    Press(input.AddDevice(DeviceLayout::Keyboard), "r");
    late.Owner().SetActive(true);
    backend.Step(1);
    EXPECT_EQ(Showing(late), "keyboard");
    EXPECT_EQ(Showing(*display), "keyboard");
}

struct ActuationLog {
    std::vector<std::string> devices;
    void OnActuated(engine::InputDevice& d) { devices.push_back(d.DisplayName()); }
};

// The switch rests on this event: once per press, not every frame of a hold.
TEST_F(Hints, DevicesReportAPressOnceNotWhileHeld) {
    ActuationLog log;
    // The subscription holds a pointer to a local, while the input system lives in the fixture and
    // outlasts the test body; hence the unsubscribe at the end.
    input.DeviceActuated.Subscribe<&ActuationLog::OnActuated>(&log);
    engine::InputDevice& pad = input.AddDevice(DeviceLayout::Gamepad, "Pad");
    engine::InputDevice& keyboard = input.AddDevice(DeviceLayout::Keyboard, "Keys");
    input.SetButton(pad, "buttonSouth", true);
    backend.Step(5);
    input.QueueValue(pad, "leftStick", Vec2{0.6f, 0.0f});
    backend.Step(1);
    input.QueueValue(pad, "leftStick", Vec2{0.9f, 0.2f});  // further, but already past the press point
    backend.Step(1);
    // Down, up and down again within one step: both presses must be reported, though only the last
    // state is left when the frame ends.
    input.SetButton(keyboard, "w", true);
    input.SetButton(keyboard, "w", false);
    input.SetButton(keyboard, "w", true);
    backend.Step(3);
    // The button held for five frames gives one "Pad" and the stick passing its press point the
    // second, even with the button still down. The move from 0.6 to 0.9 adds nothing, and the two
    // presses of w give the two "Keys".
    EXPECT_EQ(log.devices, (std::vector<std::string>{"Pad", "Pad", "Keys", "Keys"}));
    input.DeviceActuated.Unsubscribe<&ActuationLog::OnActuated>(&log);
}

}  // namespace
