/*
 * Feeds an input action from on-screen controls that send values as a real device would. Controls
 * of the same layout share one virtual device, which is announced with the first of them and
 * removed with the last. Sent values are queued, so a frame must run before the action sees them,
 * while removing the device acts at once. The controls in the first two tests sit in unique_ptrs
 * so that the moment of their destruction can be chosen.
 */
#include "engine/input/virtual_control.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/quiet_log.h"
#include "engine/input/input_action_set.h"
#include "engine/input/input_system.h"

using engine::ActionKind;
using engine::ControlType;
using engine::InputDevice;
using engine::Vec2;
using engine::VirtualControl;
using ::testing::ElementsAre;

namespace {

struct DeviceJournal {
    std::vector<std::string> lines;
    void OnAdded(InputDevice& d) { lines.push_back("+" + d.DisplayName() + (d.IsVirtual() ? " (virtual)" : "")); }
    void OnRemoved(InputDevice& d) { lines.push_back("-" + d.DisplayName()); }
};

// Adds no devices of its own, so a device that shows up in a test was made by a VirtualControl.
struct Rig {
    engine::InputSystem input;
    engine::InputActionSet set{input,
                               {"Set",
                                {{"Map",
                                  "m",
                                  {{"Move",
                                    "mv",
                                    ActionKind::Value,
                                    ControlType::Vec2,
                                    false,
                                    {{"b0", "<Gamepad>/leftStick", {}, {}, {}, {}}}}}}},
                                {}}};
    engine::InputAction& move = *set.FindAction("Move");
    DeviceJournal devices;
    double now = 0.0;

    // The journal subscribes before a control exists, so it hears the first device arrive.
    Rig() {
        input.DeviceAdded.Subscribe<&DeviceJournal::OnAdded>(&devices);
        input.DeviceRemoved.Subscribe<&DeviceJournal::OnRemoved>(&devices);
        move.Enable();
    }
    void Frame() { input.Update(now += 1.0 / 60.0); }
};

}  // namespace

TEST(InputVirtualControl, DrivesBindingsLikeARealStickThroughOneSharedDevice) {
    Rig rig;
    auto stick = std::make_unique<VirtualControl>(rig.input, "<Gamepad>/leftStick");
    auto button = std::make_unique<VirtualControl>(rig.input, "<Gamepad>/buttonSouth");
    ASSERT_TRUE(stick->Valid());
    // Two controls were made but only one device was announced, which shows that they share it.
    EXPECT_THAT(rig.devices.lines, ElementsAre("+Virtual Gamepad (virtual)"));

    stick->SendValue(Vec2{0, 1});
    EXPECT_EQ(rig.move.ReadValue<Vec2>(), Vec2(0, 0)) << "queued like any device";
    rig.Frame();
    EXPECT_EQ(rig.move.ReadValue<Vec2>(), Vec2(0, 1));
    EXPECT_TRUE(rig.move.InProgress());
    button->SendValue(1.0f);
    rig.Frame();
    EXPECT_TRUE(rig.input.IsPressed("<Gamepad>/buttonSouth"));

    stick->Release();
    rig.Frame();
    EXPECT_FALSE(rig.move.InProgress());

    stick->SendValue(Vec2{1, 0});
    rig.Frame();
    stick.reset();  // the button still holds the device; the stick goes back to rest
    rig.Frame();
    EXPECT_FALSE(rig.move.InProgress());
    // One device is left because the button still uses it. The stick's return to rest was only
    // queued, hence the frame before these checks.
    EXPECT_EQ(rig.input.Devices().size(), 1u);

    button.reset();
    EXPECT_THAT(rig.devices.lines, ElementsAre("+Virtual Gamepad (virtual)", "-Virtual Gamepad"));
    EXPECT_TRUE(rig.input.Devices().empty());
}

TEST(InputVirtualControl, RemovingTheLastUserCancelsWhatItDrove) {
    Rig rig;
    auto stick = std::make_unique<VirtualControl>(rig.input, "<Gamepad>/leftStick");
    stick->SendValue(Vec2{0.5f, 0.5f});
    rig.Frame();
    ASSERT_TRUE(rig.move.InProgress());
    // No frame runs after this. Unlike a stick that leaves a shared device, the last user takes
    // the device with it, and that alone cancels Move and zeroes its value.
    stick.reset();
    EXPECT_FALSE(rig.move.InProgress());
    EXPECT_EQ(rig.move.ReadValue<Vec2>(), Vec2(0, 0));
}

TEST(InputVirtualControl, BadPathsAreLoggedAndDoNothing) {
    test::QuietLog quiet;
    Rig rig;
    for (const char* path : {"", "leftStick", "<Joystick>/leftStick", "<Gamepad>/wheel"}) {
        // An invalid control can still be used: SendValue queues nothing and no device is created
        // for it.
        VirtualControl control(rig.input, path);
        EXPECT_FALSE(control.Valid()) << path;
        control.SendValue(Vec2{1, 1});
        rig.Frame();
    }
    EXPECT_TRUE(rig.input.Devices().empty());
    EXPECT_FALSE(rig.move.InProgress());
    // One message for each of the four bad paths; sending a value and running a frame add none.
    EXPECT_EQ(quiet.Texts().size(), 4u);
    EXPECT_EQ(quiet.Texts().back(),
              "Input: on-screen control path \"<Gamepad>/wheel\": a Gamepad has no control \"wheel\".");
}
