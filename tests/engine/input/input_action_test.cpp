/*
 * Follows a single action through its phases and compares the events it raises, in order and with
 * the control and value carried along. A rig owns the input system, its devices, the action set
 * and a log subscribed to all three events; a test queues values, runs a frame and takes the log.
 * Enabling, disabling, unplugging and rebinding are checked too, several of them without a frame
 * in between because they raise events directly. The last tests change or destroy the action while
 * it is in use.
 */
#include <fmt/format.h>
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
using engine::DeviceLayout;
using engine::InputAction;
using engine::InputActionPhase;
using engine::InputCallbackContext;
using engine::Vec2;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Indexes by the enum's numeric value, so the names must stand in the order of the enumerators,
// starting from zero.
const char* PhaseName(InputActionPhase p) {
    static constexpr const char* kNames[] = {"waiting", "started", "performed", "canceled"};
    return kNames[static_cast<int>(p)];
}

// Writes "phase control x,y" for every raise it hears.
struct PhaseLog {
    std::vector<std::string> lines;
    void On(const InputCallbackContext& c) {
        // A button is read as a Vec2 as well, with its value in x, so a press is logged as 1,0.
        const Vec2 v = c.ReadValue<Vec2>();
        lines.push_back(
            fmt::format("{} {} {:g},{:g}", PhaseName(c.phase), c.control ? c.control->Name() : "-", v.x, v.y));
    }
    // Registers this log by address, so it must not move afterwards.
    void Watch(InputAction& a) {
        a.Started.Subscribe<&PhaseLog::On>(this);
        a.Performed.Subscribe<&PhaseLog::On>(this);
        a.Canceled.Subscribe<&PhaseLog::On>(this);
    }
    // Empties the log as it returns it, so each expectation sees only what was raised since the
    // last call.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

// One action, bound to `paths`, on a keyboard and two pads.
struct Rig {
    engine::InputSystem input;
    engine::InputDevice& keyboard = input.AddDevice(DeviceLayout::Keyboard);
    engine::InputDevice& pad = input.AddDevice(DeviceLayout::Gamepad, "Pad 1");
    engine::InputDevice& pad2 = input.AddDevice(DeviceLayout::Gamepad, "Pad 2");
    // Declared after input so that it is destroyed before the system it was built on.
    std::unique_ptr<engine::InputActionSet> set;
    // Points into the set and dangles once the set is gone.
    InputAction* action = nullptr;
    PhaseLog log;
    double now = 0.0;

    Rig(ActionKind kind, ControlType type, bool initialCheck, std::vector<std::string> paths) {
        engine::ActionDefinition a{"Act", "act-id", kind, type, initialCheck, {}};
        // The count before each push numbers the ids: b0, b1 and so on.
        for (auto& p : paths) a.bindings.push_back({"b" + std::to_string(a.bindings.size()), p, {}, {}, {}, {}});
        set = std::make_unique<engine::InputActionSet>(
            input, engine::ActionSetDefinition{"Set", {{"Map", "map-id", {a}}}, {}});
        action = set->FindAction("Act", true);
        log.Watch(*action);
    }
    void Frame() { input.Update(now += 1.0 / 60.0); }
};

// Returning the temporary directly builds the rig in the caller's own variable. A move would leave
// the device references and the subscribed log address pointing at the old object.
Rig Stick(bool initialCheck = false) {
    return Rig(ActionKind::Value, ControlType::Vec2, initialCheck, {"<Gamepad>/leftStick"});
}

}  // namespace

TEST(InputButtonAction, PressPerformsOnceAndReleaseCancels) {
    Rig rig(ActionKind::Button, ControlType::Button, false, {"<Keyboard>/e", "<Gamepad>/rightTrigger"});
    rig.action->Enable();
    rig.input.SetButton(rig.keyboard, "e", true);
    rig.Frame();
    EXPECT_THAT(rig.log.Take(), ElementsAre("started e 1,0", "performed e 1,0"));
    EXPECT_EQ(rig.action->Phase(), InputActionPhase::Performed);
    EXPECT_TRUE(rig.action->ReadValueAsButton());

    rig.input.QueueValue(rig.pad, "rightTrigger", 0.4f);  // another binding, below the press point
    rig.Frame();
    EXPECT_THAT(rig.log.Take(), IsEmpty());

    rig.input.SetButton(rig.keyboard, "e", false);
    rig.Frame();
    // With e back at 0 the trigger is the strongest control, so it is the one named in the event,
    // but 0.4 is too weak to keep the button pressed.
    EXPECT_THAT(rig.log.Take(), ElementsAre("canceled rightTrigger 0.4,0"));
    EXPECT_EQ(rig.action->ReadValue<float>(), 0.4f);
    EXPECT_FALSE(rig.action->ReadValueAsButton());

    rig.input.QueueValue(rig.pad, "rightTrigger", 0.5f);
    rig.Frame();
    EXPECT_THAT(rig.log.Take(), ElementsAre("started rightTrigger 0.5,0", "performed rightTrigger 0.5,0"));
}

TEST(InputValueAction, FollowsTheStickUntilItReturnsToRest) {
    Rig rig = Stick();
    rig.action->Enable();
    // A value action has no press point: even 0.1 starts it.
    rig.input.QueueValue(rig.pad, "leftStick", Vec2{0.1f, 0});
    rig.Frame();
    rig.input.QueueValue(rig.pad, "leftStick", Vec2{0, -1});
    rig.Frame();
    rig.Frame();  // no change, no raise
    rig.input.QueueValue(rig.pad, "leftStick", Vec2{});
    rig.Frame();
    EXPECT_THAT(rig.log.Take(), ElementsAre("started leftStick 0.1,0", "performed leftStick 0.1,0",
                                            "performed leftStick 0,-1", "canceled leftStick 0,0"));
    EXPECT_EQ(rig.action->Phase(), InputActionPhase::Waiting);
}

TEST(InputValueAction, TheMostActuatedControlDrives) {
    Rig rig = Stick();
    rig.action->Enable();
    // Both values arrive in one frame but are handled in queue order, so the log shows 0.3 before
    // 0.9 takes over.
    rig.input.QueueValue(rig.pad, "leftStick", Vec2{0.3f, 0});
    rig.input.QueueValue(rig.pad2, "leftStick", Vec2{0, 0.9f});
    rig.Frame();
    // Both sticks log under the same name, so the control is compared by address to tell the pads
    // apart.
    EXPECT_EQ(rig.action->ActiveControl(), rig.pad2.FindControl("leftStick"));
    EXPECT_EQ(rig.action->ReadValue<Vec2>(), Vec2(0, 0.9f));
    // Read as a float, the stick gives its strength, 0.9, and not its x, which is 0.
    EXPECT_FLOAT_EQ(rig.action->ReadValue<float>(), 0.9f);

    rig.input.QueueValue(rig.pad2, "leftStick", Vec2{});  // the weaker one takes over: no cancel between
    rig.Frame();
    EXPECT_THAT(rig.log.Take(), ElementsAre("started leftStick 0.3,0", "performed leftStick 0.3,0",
                                            "performed leftStick 0,0.9", "performed leftStick 0.3,0"));
    EXPECT_EQ(rig.action->ActiveControl(), rig.pad.FindControl("leftStick"));

    rig.input.QueueValue(rig.pad2, "leftStick", Vec2{0, -0.5f});
    rig.Frame();
    rig.log.Take();
    rig.input.QueueValue(rig.pad, "leftStick", Vec2{0.5f, 0});  // a tie: the driving pad keeps it
    rig.Frame();
    EXPECT_THAT(rig.log.Take(), IsEmpty());
    EXPECT_EQ(rig.action->ActiveControl(), rig.pad2.FindControl("leftStick"));
}

TEST(InputValueAction, DisablingCancelsAndReadsRest) {
    Rig rig = Stick();
    rig.action->Enable();
    rig.input.QueueValue(rig.pad, "leftStick", Vec2{1, 0});
    rig.Frame();
    rig.log.Take();
    rig.action->Disable();
    // Raised by Disable itself, already reading rest although the stick is still at 1,0.
    EXPECT_THAT(rig.log.Take(), ElementsAre("canceled leftStick 0,0"));
    EXPECT_FALSE(rig.action->Enabled());
    EXPECT_EQ(rig.action->ReadValue<Vec2>(), Vec2(0, 0));
    rig.input.QueueValue(rig.pad, "leftStick", Vec2{0, 1});
    rig.Frame();
    EXPECT_THAT(rig.log.Take(), IsEmpty());
    rig.action->Disable();  // twice is harmless
    EXPECT_THAT(rig.log.Take(), IsEmpty());
}

TEST(InputValueAction, InitialStateCheckDecidesWhetherAHeldStickCounts) {
    for (const bool check : {true, false}) {
        SCOPED_TRACE(check ? "with the check" : "without");
        Rig rig = Stick(check);
        rig.input.QueueValue(rig.pad, "leftStick", Vec2{0, 1});
        rig.Frame();
        rig.action->Enable();
        // Read before the next frame, so with the check Enable alone has to pick up the held
        // stick.
        EXPECT_EQ(rig.action->ReadValue<Vec2>(), check ? Vec2(0, 1) : Vec2(0, 0));
        rig.Frame();
        if (check) {
            EXPECT_THAT(rig.log.Take(), ElementsAre("started leftStick 0,1", "performed leftStick 0,1"));
        } else {
            EXPECT_THAT(rig.log.Take(), IsEmpty());
        }
        rig.input.QueueValue(rig.pad, "leftStick", Vec2{1, 0});  // once it moves, both follow
        rig.Frame();
        EXPECT_EQ(rig.action->ReadValue<Vec2>(), Vec2(1, 0));
        // Only the last line is compared, because without the check a started comes before it.
        EXPECT_EQ(rig.log.Take().back(), "performed leftStick 1,0");
    }
}

TEST(InputValueAction, UnpluggingTheDrivingPadCancelsOrHandsOver) {
    Rig rig = Stick();
    rig.action->Enable();
    rig.input.QueueValue(rig.pad, "leftStick", Vec2{1, 0});
    rig.input.QueueValue(rig.pad2, "leftStick", Vec2{0.5f, 0});
    rig.Frame();
    rig.log.Take();
    rig.input.RemoveDevice(rig.pad);
    // Handing over to the weaker pad counts as a change of value, with no cancel or new start.
    EXPECT_THAT(rig.log.Take(), ElementsAre("performed leftStick 0.5,0"));
    EXPECT_EQ(&rig.action->ActiveControl()->Device(), &rig.pad2);
    rig.input.RemoveDevice(rig.pad2);
    EXPECT_THAT(rig.log.Take(), ElementsAre("canceled leftStick 0,0"));
    EXPECT_EQ(rig.action->ActiveControl(), nullptr);
}

TEST(InputActionHandlers, HandlersMayDisableTheActionOrDestroyTheSetMidRaise) {
    struct Stopper {
        Rig* rig;
        std::vector<std::string> heard;
        void DisableOnStart(const InputCallbackContext&) {
            heard.push_back("start");
            rig->action->Disable();
        }
        void DestroyOnStart(const InputCallbackContext&) {
            heard.push_back("destroy");
            // Destroys the set, and with it the event being raised, from inside one of its own
            // handlers.
            rig->set.reset();
        }
    };
    Rig rig(ActionKind::Button, ControlType::Button, false, {"<Keyboard>/space"});
    Stopper stopper{&rig, {}};
    // The log subscribed first, so it writes started before this handler disables the action and
    // the nested cancel is logged.
    rig.action->Started.Subscribe<&Stopper::DisableOnStart>(&stopper);
    rig.action->Enable();
    rig.input.SetButton(rig.keyboard, "space", true);
    rig.Frame();
    EXPECT_THAT(rig.log.Take(), ElementsAre("started space 1,0", "canceled space 0,0")) << "no performed after";

    rig.action->Started.Unsubscribe<&Stopper::DisableOnStart>(&stopper);
    rig.action->Started.Subscribe<&Stopper::DestroyOnStart>(&stopper);
    rig.action->Enable();
    // Space is still down from the first half; it has to come up before it can be pressed again.
    rig.input.SetButton(rig.keyboard, "space", false);
    rig.Frame();
    rig.input.SetButton(rig.keyboard, "space", true);
    rig.Frame();
    EXPECT_EQ(rig.set, nullptr);
    EXPECT_THAT(stopper.heard, ElementsAre("start", "destroy"));
    rig.input.SetButton(rig.keyboard, "space", false);
    rig.Frame();  // the system carries on without the set
}

TEST(InputActionOverrides, OverrideRebindsThisInstanceUntilRemoved) {
    test::QuietLog quiet;
    Rig rig(ActionKind::Button, ControlType::Button, false, {"<Keyboard>/e"});
    rig.action->Enable();
    rig.action->ApplyBindingOverride(0, "<Keyboard>/q");
    EXPECT_EQ(rig.action->Bindings()[0].EffectivePath(), "<Keyboard>/q");
    EXPECT_EQ(rig.action->Bindings()[0].path, "<Keyboard>/e");
    EXPECT_EQ(rig.action->BindingDisplayName(0), "Q [Keyboard]");

    rig.input.SetButton(rig.keyboard, "e", true);
    rig.Frame();
    EXPECT_THAT(rig.log.Take(), IsEmpty());
    rig.input.SetButton(rig.keyboard, "e", false);
    rig.input.SetButton(rig.keyboard, "q", true);
    rig.Frame();
    EXPECT_THAT(rig.log.Take(), ElementsAre("started q 1,0", "performed q 1,0"));

    rig.action->RemoveBindingOverride(0);  // q no longer bound: canceled at once
    EXPECT_THAT(rig.log.Take(), ElementsAre("canceled q 0,0"));
    EXPECT_EQ(rig.action->Bindings()[0].EffectivePath(), "<Keyboard>/e");

    // An empty override still replaces the path, so the name is blank and does not fall back to e.
    rig.action->ApplyBindingOverride(0, "");
    EXPECT_EQ(rig.action->BindingDisplayName(0), "");
    // There is no binding 3, so the call only logs a message.
    rig.action->ApplyBindingOverride(3, "<Keyboard>/w");
    EXPECT_THAT(quiet.Texts(), ElementsAre("Input: override on action Act has no binding 3."));
    EXPECT_EQ(rig.action->BindingDisplayName(3), "");
}
