/*
 * Runs an interactive rebind of the Fire binding through to completion, cancel or disposal, with
 * the player's input simulated frame by frame. Rig configures the operation once; a test starts
 * it, feeds the devices and steps frames, and the callbacks append to an outcome list that the
 * test compares. A control pressed after Start becomes the candidate, a stronger one may replace
 * it, and when the wait runs out its path is stored as an override on the binding.
 */
#include "engine/input/rebinding.h"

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
using engine::InputCallbackContext;
using engine::RebindingOperation;
using engine::Vec2;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

struct Counter {
    int heard = 0;
    void On(const InputCallbackContext&) { ++heard; }
};

// A Fire button on "<Keyboard>/f" and the devices a player might touch.
struct Rig {
    // The order of the members matters: the set takes the input system, fire refers into the set,
    // and op is built from fire, so each must be declared after what it uses.
    engine::InputSystem input;
    engine::InputDevice& keyboard = input.AddDevice(DeviceLayout::Keyboard);
    engine::InputDevice& mouse = input.AddDevice(DeviceLayout::Mouse);
    engine::InputDevice& pad = input.AddDevice(DeviceLayout::Gamepad);
    engine::InputActionSet set{
        input,
        {"Set",
         {{"Map",
           "m",
           {{"Fire", "f", ActionKind::Button, ControlType::Button, false, {{"b0", "<Keyboard>/f", {}, {}, {}, {}}}}}}},
         {}}};
    engine::InputAction& fire = *set.FindAction("Fire");
    std::unique_ptr<RebindingOperation> op = engine::PerformInteractiveRebinding(fire, 0);
    std::vector<std::string> outcome;
    double now = 0.0;

    // The callbacks capture this, so a Rig must stay where it was built. The operation is set up
    // but not started, which lets a test hold controls down beforehand.
    Rig() {
        op->WithControlsExcluding("Mouse")
            .WithCancelingThrough("<Keyboard>/escape")
            .WithCancelingThrough("<Gamepad>/start")
            .OnMatchWaitForAnother(0.1f)
            .OnComplete([this](RebindingOperation& o) { outcome.push_back("complete " + o.BoundPath()); })
            .OnCancel([this](RebindingOperation&) { outcome.push_back("cancel"); });
    }
    // Steps of 1/60 s make the 0.1 s wait six frames long. The clock carries on between calls, so
    // time does not run backwards.
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) input.Update(now += 1.0 / 60.0);
    }
};

}  // namespace

TEST(InputRebinding, BindsTheFirstPressAfterTheWaitWithoutFiringTheAction) {
    Rig rig;
    Counter fired;
    rig.fire.Performed.Subscribe<&Counter::On>(&fired);
    rig.fire.Enable();
    rig.input.SetButton(rig.keyboard, "w", true);  // held from before Start: never candidates
    rig.input.QueueValue(rig.pad, "leftStick", Vec2{0.9f, 0});
    rig.Frame();

    rig.fire.Disable();
    rig.op->Start();
    rig.input.SetButton(rig.keyboard, "w", false);
    // The stick was already past its threshold at 0.9, so moving on to 1 is no new press.
    rig.input.QueueValue(rig.pad, "leftStick", Vec2{1, 0});
    rig.input.QueueValue(rig.mouse, "position", Vec2{300, 200});  // the mouse is excluded
    rig.input.SetButton(rig.mouse, "leftButton", true);
    rig.input.SetButton(rig.keyboard, "q", true);
    rig.Frame();
    EXPECT_EQ(rig.op->Candidate(), rig.keyboard.FindControl("q"));
    // Five frames after q was seen make about 0.083 s, still short of 0.1 s; the sixth completes
    // the wait.
    rig.Frame(5);
    EXPECT_THAT(rig.outcome, IsEmpty()) << "still waiting for a better candidate";
    rig.Frame();
    EXPECT_THAT(rig.outcome, ElementsAre("complete <Keyboard>/q"));
    EXPECT_TRUE(rig.op->IsCompleted());
    EXPECT_FALSE(rig.op->IsRunning());
    EXPECT_EQ(rig.fire.Bindings()[0].EffectivePath(), "<Keyboard>/q");

    rig.fire.Enable();  // q is still down: ignored until it moves
    rig.Frame();
    rig.input.SetButton(rig.keyboard, "q", false);
    rig.Frame();
    EXPECT_EQ(fired.heard, 0) << "the press that rebinds does not fire";
    // Both the old and the new key go down, but only q is bound now, so Performed is heard once
    // rather than twice.
    rig.input.SetButton(rig.keyboard, "f", true);
    rig.input.SetButton(rig.keyboard, "q", true);
    rig.Frame();
    EXPECT_EQ(fired.heard, 1);
    EXPECT_EQ(rig.fire.ActiveControl(), rig.keyboard.FindControl("q"));
}

TEST(InputRebinding, AStrongerCandidateWithinTheWaitWins) {
    Rig rig;
    rig.op->Start();
    rig.input.QueueValue(rig.pad, "leftTrigger", 0.6f);
    rig.Frame(2);
    // A stick is weighed by how far it is pushed, so 0.9 beats the trigger's 0.6 and, later, the
    // other trigger's 0.7.
    rig.input.QueueValue(rig.pad, "rightStick", Vec2{0, 0.9f});
    rig.Frame();
    rig.input.QueueValue(rig.pad, "rightTrigger", 0.7f);  // crosses, but weaker than the stick
    // The first trigger was seen on frame 1 and this ends on frame 6, five frames later. Frame 7
    // completes the wait; had the stick restarted it on frame 3, it would last until frame 9.
    rig.Frame(3);
    EXPECT_THAT(rig.outcome, IsEmpty()) << "the wait runs from the first candidate";
    rig.Frame();
    EXPECT_THAT(rig.outcome, ElementsAre("complete <Gamepad>/rightStick"));
}

TEST(InputRebinding, CancelingControlsLeaveTheBindingAndTheActionWorking) {
    for (const char* cancel : {"<Keyboard>/escape", "<Gamepad>/start"}) {
        SCOPED_TRACE(cancel);
        Rig rig;
        Counter fired;
        rig.fire.Performed.Subscribe<&Counter::On>(&fired);
        rig.op->Start();
        // Splitting the path gives the layout, which picks the device, and the control name to
        // press on it.
        const auto path = engine::ParseControlPath(cancel);
        engine::InputDevice& device = path->layout == "Keyboard" ? rig.keyboard : rig.pad;
        rig.input.SetButton(device, path->control, true);
        rig.Frame();
        EXPECT_THAT(rig.outcome, ElementsAre("cancel"));
        EXPECT_TRUE(rig.op->IsCanceled());
        // With no override stored, the effective path is still "<Keyboard>/f", which the press
        // below relies on.
        EXPECT_FALSE(rig.fire.Bindings()[0].overridePath.has_value());

        rig.fire.Enable();
        rig.input.SetButton(rig.keyboard, "f", true);
        rig.Frame();
        EXPECT_EQ(fired.heard, 1);
    }
}

TEST(InputRebinding, CancelDisposeAndUnplugStopACandidate) {
    test::QuietLog quiet;
    Rig rig;
    rig.op->Start();
    rig.input.SetButton(rig.pad, "buttonNorth", true);
    rig.Frame();
    rig.input.RemoveDevice(rig.pad);  // the candidate goes with its pad
    // Ten frames outlast the six-frame wait, so a surviving candidate would have completed by now.
    // Losing it does not cancel either: the operation keeps running until Cancel.
    rig.Frame(10);
    EXPECT_THAT(rig.outcome, IsEmpty());

    rig.op->Cancel();
    EXPECT_THAT(rig.outcome, ElementsAre("cancel"));
    rig.op->Cancel();  // once only
    EXPECT_THAT(rig.outcome, ElementsAre("cancel"));

    // A canceled operation can be started again.
    rig.op->Start();
    rig.op->Dispose();
    rig.input.SetButton(rig.keyboard, "k", true);
    rig.Frame(10);
    EXPECT_THAT(rig.outcome, ElementsAre("cancel")) << "disposed: no callback, no override";
    EXPECT_FALSE(rig.fire.Bindings()[0].overridePath.has_value());

    // Fire has only binding 0. The caller still gets an operation to configure, and Start reports
    // the bad index by canceling at once, without a frame.
    auto bad = engine::PerformInteractiveRebinding(rig.fire, 4);
    bool canceled = false;
    bad->OnCancel([&](RebindingOperation&) { canceled = true; }).Start();
    EXPECT_TRUE(canceled);
    EXPECT_THAT(quiet.Texts(), ElementsAre("Input: cannot rebind binding 4: no such action binding."));
}
