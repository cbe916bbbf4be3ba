/*
 * Drives an InputSystem by hand and checks what its controls report. Values go in through
 * QueueValue or SetButton, take effect at the next Update, and are read back either from a control
 * of one device or through a path such as "<Gamepad>/dpad/up", which covers all devices of that
 * layout. Each test builds its own system, so device ids and lists start afresh. The order of
 * queueing and updating decides the results, and the times passed to Update rise within a test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/quiet_log.h"
#include "engine/input/input_system.h"

using engine::DeviceLayout;
using engine::InputDevice;
using engine::InputSystem;
using engine::Vec2;
using ::testing::ElementsAre;

namespace {

struct DeviceJournal {
    std::vector<std::string> lines;
    void OnAdded(InputDevice& d) { lines.push_back("+" + d.DisplayName() + "#" + std::to_string(d.Id())); }
    // The stick is looked up without a null check, so this handler suits only devices that have a
    // "leftStick", as the gamepads here do.
    void OnRemoved(InputDevice& d) {
        // The device is still whole while it is announced, and already at rest.
        lines.push_back("-" + d.DisplayName() + (d.FindControl("leftStick")->AtRest() ? " at rest" : " held"));
    }
};

}  // namespace

TEST(InputDevices, EachLayoutHasItsNamedControls) {
    InputSystem input;
    const struct {
        DeviceLayout layout;
        std::vector<const char*> names;
    } cases[] = {
        {DeviceLayout::Keyboard,
         {"a",          "z",         "0",         "9",          "space",    "enter",     "escape",
          "tab",        "backspace", "leftArrow", "rightArrow", "upArrow",  "downArrow", "leftShift",
          "rightShift", "leftCtrl",  "rightCtrl", "leftAlt",    "rightAlt", "f1",        "f12"}},
        {DeviceLayout::Mouse, {"position", "delta", "leftButton", "rightButton", "middleButton", "scroll"}},
        {DeviceLayout::Gamepad,
         {"leftStick", "rightStick", "dpad", "dpad/up", "dpad/down", "dpad/left", "dpad/right", "buttonSouth",
          "buttonEast", "buttonWest", "buttonNorth", "start", "select", "leftShoulder", "rightShoulder", "leftTrigger",
          "rightTrigger", "leftStickPress", "rightStickPress"}},
        {DeviceLayout::Touchscreen, {"position", "delta", "press"}},
    };
    for (const auto& c : cases) {
        InputDevice& device = input.AddDevice(c.layout);
        // No name was given to AddDevice, so the display name falls back to the layout name.
        EXPECT_EQ(device.DisplayName(), device.LayoutName());
        for (const char* name : c.names) {
            const engine::InputControl* control = device.FindControl(name);
            // ASSERT ends the test on a null control, because the next check dereferences it.
            ASSERT_NE(control, nullptr) << device.LayoutName() << "/" << name;
            // A part keeps its parent in the path: "dpad/up" on a gamepad gives
            // "<Gamepad>/dpad/up".
            EXPECT_EQ(control->Path(), "<" + std::string(device.LayoutName()) + ">/" + name);
        }
        EXPECT_EQ(device.FindControl("noSuchControl"), nullptr);
    }
    // Devices from earlier passes stay in the system, so four layouts leave four devices.
    EXPECT_EQ(input.Devices().size(), 4u);
}

TEST(InputDevices, DpadPartsAndTheWholeStayInStep) {
    InputSystem input;
    InputDevice& pad = input.AddDevice(DeviceLayout::Gamepad);
    const auto& dpad = *pad.FindControl("dpad");
    input.SetButton(pad, "dpad/up", true);
    input.SetButton(pad, "dpad/left", true);
    input.Update(0.1);
    // Left gives -1 on x and up gives +1 on y, so two button presses read as one vector.
    EXPECT_EQ(dpad.ReadVec2(), Vec2(-1, 1));
    EXPECT_TRUE(input.IsPressed("<Gamepad>/dpad/up"));
    EXPECT_FALSE(input.IsPressed("<Gamepad>/dpad/down"));

    input.SetButton(pad, "dpad/down", true);  // the later press wins the axis
    input.SetButton(pad, "dpad/up", false);   // and releasing up leaves it
    input.Update(0.2);
    // Left was not released, so x stays -1 while y has gone from 1 to -1.
    EXPECT_EQ(dpad.ReadVec2(), Vec2(-1, -1));

    // Writing the whole drives the parts: going from (-1, -1) to (1, 0) presses right and releases
    // both left and down.
    input.QueueValue(pad, "dpad", Vec2{1, 0});
    input.Update(0.3);
    EXPECT_TRUE(input.WasPressedThisFrame("<Gamepad>/dpad/right"));
    EXPECT_TRUE(input.WasReleasedThisFrame("<Gamepad>/dpad/left"));
    EXPECT_EQ(pad.FindControl("dpad/x")->ReadFloat(), 1.0f);
    EXPECT_EQ(pad.FindControl("dpad/down")->ReadFloat(), 0.0f);
}

TEST(InputDevices, PressEdgesLastOneFrameAndCoverEveryDeviceOfTheLayout) {
    InputSystem input;
    InputDevice& first = input.AddDevice(DeviceLayout::Gamepad, "Pad 1");
    InputDevice& second = input.AddDevice(DeviceLayout::Gamepad, "Pad 2");
    // 0.4 here and 0.5 below bracket the press point: the first does not count as pressed, the
    // second does.
    input.QueueValue(second, "rightTrigger", 0.4f);
    input.Update(0.1);
    EXPECT_FALSE(input.IsPressed("<Gamepad>/rightTrigger")) << "below the press point";

    input.QueueValue(second, "rightTrigger", 0.5f);
    input.Update(0.2);
    EXPECT_TRUE(input.WasPressedThisFrame("<Gamepad>/rightTrigger"));
    // Path lookup ignores case in both the layout and the control name.
    EXPECT_TRUE(input.IsPressed("<gamepad>/RightTrigger"));
    // A path query is true when one device of the layout is pressed, while a control answers only
    // for its own device.
    EXPECT_FALSE(first.FindControl("rightTrigger")->IsPressed());

    // An Update with nothing queued ends the press edge but keeps the held state.
    input.Update(0.3);
    EXPECT_FALSE(input.WasPressedThisFrame("<Gamepad>/rightTrigger"));
    EXPECT_TRUE(input.IsPressed("<Gamepad>/rightTrigger"));

    // Pressed and released within one frame still counts as a press.
    input.SetButton(first, "buttonSouth", true);
    // Both changes land in the same Update, so the button ends up released while the edge is still
    // remembered.
    input.SetButton(first, "buttonSouth", false);
    input.Update(0.4);
    EXPECT_TRUE(input.WasPressedThisFrame("<Gamepad>/buttonSouth"));
    EXPECT_FALSE(input.IsPressed("<Gamepad>/buttonSouth"));

    // An empty path, one without a layout, an unknown control and an unknown layout all resolve to
    // no controls and read as not pressed.
    for (const char* path : {"", "garbage", "<Gamepad>/noSuchControl", "<Joystick>/buttonSouth"}) {
        EXPECT_FALSE(input.IsPressed(path)) << path;
        EXPECT_TRUE(input.ResolvePath(path).empty()) << path;
    }
}

TEST(InputDevices, HotPlugAnnouncesAndForgetsDevices) {
    InputSystem input;
    DeviceJournal journal;
    // Subscribed before the first AddDevice, or the journal would miss "Pad 1".
    input.DeviceAdded.Subscribe<&DeviceJournal::OnAdded>(&journal);
    input.DeviceRemoved.Subscribe<&DeviceJournal::OnRemoved>(&journal);

    InputDevice& first = input.AddDevice(DeviceLayout::Gamepad, "Pad 1");
    InputDevice& second = input.AddDevice(DeviceLayout::Gamepad, "Pad 2");
    input.QueueValue(first, "leftStick", Vec2{0, 1});
    input.Update(0.1);
    // The id is copied while the pad is still there, since the lookup below comes after its
    // removal.
    const int firstId = first.Id();
    input.QueueValue(first, "leftStick", Vec2{1, 0});  // queued, then the pad goes
    input.RemoveDevice(first);
    input.Update(0.2);

    // The stick stood at (0, 1) with (1, 0) still queued, yet the removal is announced at rest:
    // the device is reset first and the queued value is not applied.
    EXPECT_THAT(journal.lines, ElementsAre("+Pad 1#1", "+Pad 2#2", "-Pad 1 at rest"));
    EXPECT_EQ(input.FindDevice(firstId), nullptr);
    EXPECT_THAT(input.Devices(), ElementsAre(&second));
    EXPECT_TRUE(input.ResolvePath("<Gamepad>/leftStick").size() == 1);
    // Ids 1 and 2 were handed out and 1 has gone, but the next device still gets 3.
    EXPECT_EQ(input.AddDevice(DeviceLayout::Gamepad).Id(), 3) << "ids are never reused";
}

TEST(InputDevices, UnknownControlsAreLoggedAndDropped) {
    test::QuietLog log;
    InputSystem input;
    InputDevice& keyboard = input.AddDevice(DeviceLayout::Keyboard);
    input.SetButton(keyboard, "hyper", true);
    input.Update(0.1);
    // One message in total, although both SetButton and Update ran.
    EXPECT_THAT(log.Texts(), ElementsAre("Input: Keyboard has no control \"hyper\"."));
}

TEST(InputDevices, DeltasAddUpWithinAFrameAndFallBackToRest) {
    InputSystem input;
    InputDevice& mouse = input.AddDevice(DeviceLayout::Mouse);
    const auto& delta = *mouse.FindControl("delta");
    input.QueueValue(mouse, "delta", Vec2{2, 0});
    input.QueueValue(mouse, "delta", Vec2{1, 1});
    input.QueueValue(mouse, "position", Vec2{5, 5});
    input.Update(0.1);
    // Deltas queued for the same frame are summed: (2, 0) + (1, 1) = (3, 1). The position event
    // between them and the Update does not disturb the sum.
    EXPECT_EQ(delta.ReadVec2(), Vec2(3, 1));
    input.QueueValue(mouse, "delta", Vec2{0, 4});
    input.Update(0.2);
    EXPECT_EQ(delta.ReadVec2(), Vec2(0, 4)) << "a new frame starts afresh";
    input.Update(0.3);
    EXPECT_EQ(delta.ReadVec2(), Vec2(0, 0));
    EXPECT_EQ(mouse.FindControl("position")->ReadVec2(), Vec2(5, 5)) << "positions hold";
}
