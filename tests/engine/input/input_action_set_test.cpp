/*
 * Exercises a set of input actions built from one constant definition: lookup, enabling,
 * filtering, overrides and teardown. Input is simulated by setting control states on the
 * InputSystem and then calling Update, which is when the actions notice the change and raise their
 * events. Counters subscribed to those events show what got through. Some changes, such as
 * narrowing the device list or disposing the set, must take effect without waiting for a frame.
 */
#include "engine/input/input_action_set.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/input_system.h"

using engine::ActionKind;
using engine::ControlType;
using engine::DeviceLayout;
using engine::InputAction;
using engine::InputActionSet;
using engine::InputBinding;
using engine::InputCallbackContext;
using engine::Vec2;
using ::testing::ElementsAre;

namespace {

// Fills in only the id and the path; the other four fields keep their empty defaults.
engine::BindingDefinition B(std::string id, std::string path) {
    return {std::move(id), std::move(path), {}, {}, {}, {}};
}

// Two maps; Jump has a keyboard and a pad binding.
const engine::ActionSetDefinition kDefinition{
    "Controls",
    {{"Walk",
      "walk-id",
      {{"Move", "move-id", ActionKind::Value, ControlType::Vec2, false, {B("m0", "<Gamepad>/leftStick")}}}},
     {"Act",
      "act-id",
      {{"Jump",
        "jump-id",
        ActionKind::Button,
        ControlType::Button,
        false,
        {B("j0", "<Keyboard>/space"), B("j1", "<Gamepad>/buttonSouth")}},
       {"Idle", "idle-id", ActionKind::Button, ControlType::Button, false, {B("i0", "")}}}}},
    {}};

// Subscribed by address, so it has to stay in place while events can still reach it.
struct Counter {
    int heard = 0;
    void On(const InputCallbackContext&) { ++heard; }
};

struct Rig {
    // Declared first because the two device references below are initialised from it.
    engine::InputSystem input;
    engine::InputDevice& keyboard = input.AddDevice(DeviceLayout::Keyboard);
    engine::InputDevice& pad = input.AddDevice(DeviceLayout::Gamepad);
    double now = 0.0;
    void Frame() { input.Update(now += 1.0 / 60.0); }
    // Gives the press and the release a frame each, so the system sees both and the control is at
    // rest for the next tap.
    void Tap(engine::InputDevice& d, const char* control) {
        input.SetButton(d, control, true);
        Frame();
        input.SetButton(d, control, false);
        Frame();
    }
};

}  // namespace

TEST(InputActionSet, FindsMapsAndActionsByNameOrIdAndThrowsOnlyWhenAsked) {
    Rig rig;
    InputActionSet set(rig.input, kDefinition);
    InputAction* jump = set.FindAction("Jump");
    ASSERT_NE(jump, nullptr);
    // Lookup takes a name or an id, ignores case in names, and accepts a map prefix before a
    // slash.
    for (const char* key : {"jump", "jump-id", "Act/Jump", "act-id/jump-id"})
        EXPECT_EQ(set.FindAction(key), jump) << key;
    EXPECT_EQ(&jump->Map(), set.FindActionMap("act-id"));
    EXPECT_EQ(set.FindActionMap("Walk")->FindAction("move-id"), set.FindAction("Move"));
    // Jump exists, but in the other map, so the prefix rules it out.
    EXPECT_EQ(set.FindAction("Walk/Jump"), nullptr);
    EXPECT_EQ(set.FindAction("Fly"), nullptr);
    EXPECT_THROW(set.FindAction("Fly", true), std::out_of_range);
    EXPECT_THROW(set.FindActionMap("Fly", true), std::out_of_range);
    EXPECT_THROW(set.FindActionMap("Walk")->FindAction("Jump", true), std::out_of_range);

    // Iteration runs map by map in definition order, and the bindings below follow the same order.
    std::vector<std::string> names;
    for (InputAction* a : set) names.push_back(a->Name());
    EXPECT_THAT(names, ElementsAre("Move", "Jump", "Idle"));
    std::vector<std::string> ids;
    for (const InputBinding& b : set.Bindings()) ids.push_back(b.id);
    EXPECT_THAT(ids, ElementsAre("m0", "j0", "j1", "i0"));
    EXPECT_TRUE(set.Contains(jump));
    InputActionSet other(rig.input, kDefinition);
    // Membership goes by object, so an equal action from a twin set does not count.
    EXPECT_FALSE(set.Contains(other.FindAction("Jump")));
    EXPECT_TRUE(set.ControlSchemes().empty());
}

TEST(InputActionSet, FindBindingReturnsTheIndexWithinItsAction) {
    Rig rig;
    InputActionSet set(rig.input, kDefinition);
    InputAction* found = nullptr;
    // buttonSouth is the third binding of the whole set but the second of Jump, hence 1.
    EXPECT_EQ(set.FindBinding(InputBinding::MaskByPath("<Gamepad>/buttonSouth"), found), 1);
    EXPECT_EQ(found, set.FindAction("Jump"));
    EXPECT_EQ(set.FindBinding(InputBinding::MaskByPath("<gamepad>/LEFTSTICK"), found), 0);
    EXPECT_EQ(found, set.FindAction("Move"));
    EXPECT_EQ(set.FindBinding(InputBinding::MaskByPath("<Keyboard>/q"), found), -1);
    // A miss also clears the pointer, which still held Move from the call before.
    EXPECT_EQ(found, nullptr);

    set.FindAction("Jump")->ApplyBindingOverride(0, "<Keyboard>/q");  // an override matches too
    EXPECT_EQ(set.FindBinding(InputBinding::MaskByPath("<Keyboard>/q"), found), 0);
    EXPECT_EQ(found, set.FindAction("Jump"));
}

TEST(InputActionSet, StartsOffAndSwitchesOnAndOffAsAWhole) {
    Rig rig;
    InputActionSet set(rig.input, kDefinition);
    EXPECT_FALSE(set.Enabled());
    set.FindActionMap("Walk")->Enable();
    // One enabled map is enough for the set to count as enabled.
    EXPECT_TRUE(set.Enabled());
    EXPECT_FALSE(set.FindActionMap("Act")->Enabled());
    set.Enable();
    for (InputAction* a : set) EXPECT_TRUE(a->Enabled()) << a->Name();
    set.Disable();
    for (InputAction* a : set) EXPECT_FALSE(a->Enabled()) << a->Name();
    EXPECT_FALSE(set.Enabled());
}

TEST(InputActionSet, MaskAndDeviceListNarrowWhatIsHeard) {
    Rig rig;
    engine::InputDevice& pad2 = rig.input.AddDevice(DeviceLayout::Gamepad, "Pad 2");
    InputActionSet set(rig.input, kDefinition);
    Counter jumps;
    set.FindAction("Jump")->Performed.Subscribe<&Counter::On>(&jumps);
    set.Enable();

    set.SetBindingMask(InputBinding::MaskByPath("<Gamepad>/buttonSouth"));
    rig.Tap(rig.keyboard, "space");
    rig.Tap(rig.pad, "buttonSouth");
    EXPECT_EQ(jumps.heard, 1) << "the keyboard binding is masked out";

    // With the mask lifted, the device list alone decides what is heard.
    set.SetBindingMask(std::nullopt);
    set.SetDevices(std::vector<engine::InputDevice*>{&pad2});
    rig.Tap(rig.pad, "buttonSouth");
    rig.Tap(pad2, "buttonSouth");
    EXPECT_EQ(jumps.heard, 2) << "only the listed pad";

    // Held down across the switch, with no frame after it, so the cancel must come from SetDevices
    // itself.
    rig.input.SetButton(pad2, "buttonSouth", true);
    rig.Frame();
    EXPECT_TRUE(set.FindAction("Jump")->InProgress());
    set.SetDevices(std::vector<engine::InputDevice*>{&rig.pad});
    EXPECT_FALSE(set.FindAction("Jump")->InProgress()) << "narrowing cancels at once";

    rig.input.RemoveDevice(rig.pad);
    EXPECT_TRUE(set.Devices()->empty()) << "an unplugged device leaves the list";
}

TEST(InputActionSet, InstancesOfOneDefinitionAreIndependent) {
    Rig rig;
    InputActionSet first(rig.input, kDefinition);
    InputActionSet second(rig.input, kDefinition);
    Counter a, b;
    first.FindAction("Jump")->Performed.Subscribe<&Counter::On>(&a);
    second.FindAction("Jump")->Performed.Subscribe<&Counter::On>(&b);
    first.Enable();
    second.Enable();
    // The set is already enabled, so the override has to rebind it live, and only in this
    // instance.
    first.FindAction("Jump")->ApplyBindingOverride(0, "<Keyboard>/j");
    rig.Tap(rig.keyboard, "space");
    EXPECT_EQ(a.heard, 0);
    EXPECT_EQ(b.heard, 1);
    EXPECT_FALSE(second.FindAction("Jump")->Bindings()[0].overridePath.has_value());

    second.Disable();
    rig.Tap(rig.keyboard, "j");
    EXPECT_EQ(a.heard, 1);
    EXPECT_EQ(b.heard, 1);
}

TEST(InputActionSet, DisposingDetachesWithoutRaisingAndOutlivingTheSystemIsSafe) {
    auto rig = std::make_unique<Rig>();
    auto set = std::make_unique<InputActionSet>(rig->input, kDefinition);
    InputAction* move = set->FindAction("Move");
    Counter canceled;
    move->Canceled.Subscribe<&Counter::On>(&canceled);
    set->Enable();
    // The stick is held so that there is something to cancel when the set goes.
    rig->input.QueueValue(rig->pad, "leftStick", Vec2{1, 0});
    rig->Frame();
    ASSERT_TRUE(move->InProgress());

    set->Dispose();
    EXPECT_TRUE(set->Disposed());
    EXPECT_EQ(canceled.heard, 0) << "listeners may be going too";
    EXPECT_FALSE(move->Enabled());
    set->Enable();
    EXPECT_FALSE(move->Enabled()) << "a disposed set stays off";
    rig->Frame();

    auto survivor = std::make_unique<InputActionSet>(rig->input, kDefinition);
    survivor->Enable();
    // Destroys the system while the set is still enabled; the set must end up off and without a
    // system pointer.
    rig.reset();
    EXPECT_FALSE(survivor->FindAction("Move")->Enabled());
    EXPECT_EQ(survivor->System(), nullptr);
}
