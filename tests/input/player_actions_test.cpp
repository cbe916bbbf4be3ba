/*
 * Checks the PlayerActions wrapper against a simulated input system: its definition, the callbacks
 * it delivers, and how its bindings are read and replaced. A Rig holds the input system, one
 * keyboard, mouse and gamepad, and a clock; a Recorder turns the callbacks of the three maps into
 * lines of text. A test usually registers a recorder, enables a map, sets control values, runs a
 * frame so that they are processed, then takes the lines and compares them. A map that has not
 * been enabled reports nothing.
 */
#include "input/player_actions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/headless/headless_backend.h"
#include "engine/input/input_system.h"
#include "engine/input/rebinding.h"

using engine::ActionKind;
using engine::ControlType;
using engine::DeviceLayout;
using engine::InputCallbackContext;
using engine::Vec2;
using halfway::PlayerActions;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The phase's numeric value is the index, so the table has to list the names in the enum's own
// order, starting at 0.
const char* PhaseName(engine::InputActionPhase p) {
    static constexpr const char* kNames[] = {"waiting", "started", "performed", "canceled"};
    return kNames[static_cast<int>(p)];
}

// Listens to every map and writes "Action phase".
struct Recorder : PlayerActions::IMovementActions,
                  PlayerActions::IGameControlActions,
                  PlayerActions::IControllerCheckActions {
    std::vector<std::string> lines;
    // Keeps the action and phase but not the value, so a stick's direction has to be checked
    // through ReadValue().
    void Note(const char* action, const InputCallbackContext& c) {
        lines.push_back(std::string(action) + " " + PhaseName(c.phase));
    }
    void OnLeftMovement(const InputCallbackContext& c) override { Note("LeftMovement", c); }
    void OnRightMovement(const InputCallbackContext& c) override { Note("RightMovement", c); }
    void OnAccept(const InputCallbackContext& c) override { Note("Accept", c); }
    void OnMenu(const InputCallbackContext& c) override { Note("Menu", c); }
    void OnUndoMove(const InputCallbackContext& c) override { Note("UndoMove", c); }
    void OnRestartLevel(const InputCallbackContext& c) override { Note("RestartLevel", c); }
    void OnKeyboard(const InputCallbackContext& c) override { Note("Keyboard", c); }
    void OnGamepad(const InputCallbackContext& c) override { Note("Gamepad", c); }

    // The maps are given a pointer, so the recorder has to be alive whenever a frame runs.
    void ListenTo(PlayerActions& actions) {
        actions.Movement().AddCallbacks(this);
        actions.GameControl().AddCallbacks(this);
        actions.ControllerCheck().AddCallbacks(this);
    }
    // Hands over the lines and leaves the list empty, so each check sees just what came since the
    // previous Take(). Some tests call it merely to drop events they do not check.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

// The input system has to stay the first member: the device references are initialised from it,
// and members are initialised in the order they are declared.
struct Rig {
    engine::InputSystem input;
    engine::InputDevice& keyboard = input.AddDevice(DeviceLayout::Keyboard);
    engine::InputDevice& mouse = input.AddDevice(DeviceLayout::Mouse);
    engine::InputDevice& pad = input.AddDevice(DeviceLayout::Gamepad);
    double now = 0.0;
    // Moves the clock on by 1/60 s before each update; the rebinding test counts on this for its
    // 0.1 s wait.
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) input.Update(now += 1.0 / 60.0);
    }
    // Every control of the device pressed (or pushed) and let go again, one by one.
    void Sweep(engine::InputDevice& device) {
        for (const auto& c : device.Controls()) {
            if (c->Whole()) continue;
            // 0.8 and 0.6 make a diagonal push of length 1 (0.64 + 0.36 = 1), so a stick gets a
            // full push with both axes in use. Other controls take 1 in x as pressed.
            input.QueueValue(*c, c->Type() == ControlType::Vec2 ? Vec2{0.8f, 0.6f} : Vec2{1, 0});
            Frame();
            // Let go in a later frame than the press, so that the two changes are processed
            // separately.
            input.QueueValue(*c, Vec2{});
            Frame();
        }
    }
};

}  // namespace

// The tables are compared by index, so their rows have to follow the order in which the asset
// lists its maps and actions. Ids are compared literally: changing one in the definition needs the
// same change here.
TEST(PlayerActions, DefinitionNamesIdsKindsAndDefaultBindings) {
    Rig rig;
    PlayerActions actions(rig.input);
    // A stick is a Vec2 value with the initial-state check; the rest are plain buttons.
    struct Row {
        const char* map;
        const char* action;
        const char* id;
        // Drives three expectations: a true row is a Value action of type Vec2 with the
        // initial-state check, a false one a Button without it.
        bool stick;
        const char* path;
    };
    const Row rows[] = {
        {"Movement", "LeftMovement", "0e9aa53f-8d73-4bdf-8158-c52ec7e3cdc4", true, "<Gamepad>/leftStick"},
        {"Movement", "RightMovement", "f34c37cb-d81a-4a90-aeca-3eccd4c50de0", true, "<Gamepad>/rightStick"},
        {"GameControl", "Accept", "2a3013eb-cc46-422f-8393-991f850a2835", false, "<Gamepad>/start"},
        {"GameControl", "Menu", "06c7e75c-f789-4c6f-b867-9e915bcf725c", false, ""},
        {"GameControl", "UndoMove", "fb99cfc2-4abb-44dc-9f82-30419b972c8e", false, "<Keyboard>/e"},
        {"GameControl", "RestartLevel", "2af6f3f6-e075-427e-8cea-790d49860906", false, "<Keyboard>/r"},
        {"ControllerCheck", "Keyboard", "862b5612-8381-48a0-8554-ead0744584b4", false, ""},
        {"ControllerCheck", "Gamepad", "65c6cbe5-da43-4ebb-bb83-33a6db9253a1", false, ""},
    };
    const std::pair<const char*, const char*> maps[] = {{"Movement", "9427b9af-7a56-4978-a476-d73da1415afa"},
                                                        {"GameControl", "49c32862-c7e1-486c-9718-5558729edc74"},
                                                        {"ControllerCheck", "bf602804-b5b5-4316-a6fe-c44ce5ef3c0a"}};
    EXPECT_EQ(actions.asset->Name(), "PlayerActions");
    EXPECT_TRUE(actions.controlSchemes().empty());
    ASSERT_EQ(actions.asset->Maps().size(), std::size(maps));
    for (std::size_t i = 0; i < std::size(maps); ++i) {
        EXPECT_EQ(actions.asset->Maps()[i]->Name(), maps[i].first);
        EXPECT_EQ(actions.asset->Maps()[i]->Id(), maps[i].second);
    }
    ASSERT_EQ(actions.actions().size(), std::size(rows));
    std::set<std::string> bindingIds;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        const engine::InputAction& a = *actions.actions()[i];
        SCOPED_TRACE(row.action);
        EXPECT_EQ(a.Map().Name(), row.map);
        EXPECT_EQ(a.Name(), row.action);
        EXPECT_EQ(a.Id(), row.id);
        EXPECT_EQ(a.Kind(), row.stick ? ActionKind::Value : ActionKind::Button);
        EXPECT_EQ(a.ExpectedControlType(), row.stick ? ControlType::Vec2 : ControlType::Button);
        EXPECT_EQ(a.InitialStateCheck(), row.stick);
        EXPECT_EQ(actions.FindAction(row.id), &a);
        // Stops here unless there is exactly one binding, since the next line takes index 0. An
        // unbound action still has one, with an empty path.
        ASSERT_EQ(a.Bindings().size(), 1u);
        const engine::InputBinding& b = a.Bindings()[0];
        EXPECT_EQ(b.path, row.path);
        EXPECT_TRUE(b.name.empty() && b.groups.empty() && b.interactions.empty() && b.processors.empty());
        EXPECT_FALSE(b.isComposite || b.isPartOfComposite);
        EXPECT_FALSE(b.id.empty());
        // A set keeps one copy of equal ids, so its size falls below the number of rows as soon as
        // two bindings share one.
        bindingIds.insert(b.id);
    }
    EXPECT_EQ(bindingIds.size(), std::size(rows)) << "binding ids are unique";
    EXPECT_EQ(actions.bindings().size(), std::size(rows));

    const PlayerActions::MovementActions view = actions.Movement();
    EXPECT_EQ(view.LeftMovement(), actions.FindAction("LeftMovement"));
    engine::InputActionMap& map = view;
    EXPECT_EQ(&map, actions.asset->FindActionMap("Movement"));
    // An action can be found by id, by bare name or as map/action. With true as the second
    // argument an unknown name throws, as checked below.
    EXPECT_EQ(actions.GameControl().UndoMove(), actions.FindAction("GameControl/UndoMove", true));
    EXPECT_EQ(actions.ControllerCheck().Gamepad()->Map().Name(), "ControllerCheck");
    EXPECT_THROW(actions.FindAction("Jump", true), std::out_of_range);
}

// Menu, Keyboard and Gamepad have an empty path, so they must stay silent with all maps enabled
// and each device swept. The exact list for the keyboard also shows that keys other than E and R
// add no line.
TEST(PlayerActions, UnboundActionsNeverFireAndNoKeyMovesAHand) {
    Rig rig;
    PlayerActions actions(rig.input);
    Recorder recorder;
    recorder.ListenTo(actions);
    actions.Enable();
    rig.Sweep(rig.keyboard);
    EXPECT_THAT(recorder.Take(),
                ElementsAre("UndoMove started", "UndoMove performed", "UndoMove canceled", "RestartLevel started",
                            "RestartLevel performed", "RestartLevel canceled"));
    rig.Sweep(rig.mouse);
    EXPECT_THAT(recorder.Take(), IsEmpty());
    rig.Sweep(rig.pad);
    std::set<std::string> heard;
    // Cuts each line at the space, so "LeftMovement started" counts as "LeftMovement". The set
    // then drops repeats and sorts the names, which gives the order expected below.
    for (const std::string& line : recorder.Take()) heard.insert(line.substr(0, line.find(' ')));
    EXPECT_THAT(heard, ElementsAre("Accept", "LeftMovement", "RightMovement"));
}

// A second registration would double each line, and the null one must add nothing. Enabling the
// Movement map leaves GameControl off, so a map can be switched by itself.
TEST(PlayerActions, AddCallbacksTwiceRegistersOnce) {
    Rig rig;
    PlayerActions actions(rig.input);
    Recorder recorder;
    actions.Movement().AddCallbacks(&recorder);
    actions.Movement().AddCallbacks(&recorder);
    actions.Movement().AddCallbacks(nullptr);
    actions.Movement().Enable();
    EXPECT_TRUE(actions.Movement().enabled());
    EXPECT_FALSE(actions.GameControl().enabled());
    rig.input.QueueValue(rig.pad, "leftStick", Vec2{0, 1});
    rig.Frame();
    rig.input.QueueValue(rig.pad, "leftStick", Vec2{});
    rig.Frame();
    EXPECT_THAT(recorder.Take(),
                ElementsAre("LeftMovement started", "LeftMovement performed", "LeftMovement canceled"));
}

TEST(PlayerActions, RemoveAndSetCallbacksDropRegistrations) {
    Rig rig;
    PlayerActions actions(rig.input);
    Recorder a, b, c;
    actions.GameControl().AddCallbacks(&a);
    actions.GameControl().AddCallbacks(&b);
    actions.GameControl().RemoveCallbacks(&c);  // never listed: nothing happens
    actions.GameControl().RemoveCallbacks(&a);
    actions.GameControl().Enable();
    rig.input.SetButton(rig.keyboard, "r", true);
    rig.Frame();
    EXPECT_THAT(a.Take(), IsEmpty());
    EXPECT_THAT(b.Take(), ElementsAre("RestartLevel started", "RestartLevel performed"));

    actions.GameControl().AddCallbacks(&a);
    // Replaces the whole list, so a and b are dropped and c alone is left. It hears the release
    // without the press, because R was already down when it was registered.
    actions.GameControl().SetCallbacks(&c);
    rig.input.SetButton(rig.keyboard, "r", false);
    rig.Frame();
    EXPECT_THAT(a.Take(), IsEmpty());
    EXPECT_THAT(b.Take(), IsEmpty());
    EXPECT_THAT(c.Take(), ElementsAre("RestartLevel canceled"));

    // Setting null leaves the map with no listeners. The loop below asks each action's three
    // events directly, which also covers events the R press would not raise.
    actions.GameControl().SetCallbacks(nullptr);
    rig.input.SetButton(rig.keyboard, "r", true);
    rig.Frame();
    EXPECT_THAT(c.Take(), IsEmpty());
    for (const engine::InputAction* action : actions) {
        EXPECT_FALSE(action->Started.HasListeners() || action->Performed.HasListeners() ||
                     action->Canceled.HasListeners())
            << action->Name();
    }
}

// Both instances share one input system but keep their own enabled state: switching one off must
// not silence the other, which hears the same E press.
TEST(PlayerActions, InstancesAreIndependent) {
    Rig rig;
    PlayerActions left(rig.input), undo(rig.input);
    Recorder hand, stack;
    hand.ListenTo(left);
    stack.ListenTo(undo);
    left.Enable();
    undo.Enable();
    left.Disable();
    rig.input.SetButton(rig.keyboard, "e", true);
    rig.Frame();
    EXPECT_THAT(hand.Take(), IsEmpty());
    EXPECT_THAT(stack.Take(), ElementsAre("UndoMove started", "UndoMove performed"));
    EXPECT_FALSE(left.asset->Enabled());
    EXPECT_TRUE(undo.asset->Enabled());
}

// The stick is pushed before the actions exist, so no change arrives after enabling; the
// initial-state check is what picks the push up. The value can be read right after Enable(), and
// the callbacks have come by the end of the next frame.
TEST(PlayerActions, AStickHeldWhenEnabledMovesAtOnce) {
    Rig rig;
    rig.input.QueueValue(rig.pad, "rightStick", Vec2{-1, 0});
    rig.Frame();
    PlayerActions actions(rig.input);
    Recorder recorder;
    recorder.ListenTo(actions);
    actions.Movement().Enable();
    EXPECT_EQ(actions.Movement().RightMovement()->ReadValue<Vec2>(), Vec2(-1, 0));
    rig.Frame();
    EXPECT_THAT(recorder.Take(), ElementsAre("RightMovement started", "RightMovement performed"));
}

// Here the scene's own step runs the input update, not a Rig. The pressed-this-frame state can
// still be read once Step() has returned.
TEST(PlayerActions, EPerformsUndoMoveWithinASceneFrame) {
    engine::HeadlessBackend app;
    engine::InputSystem& input = app.GetScene().Input();
    engine::InputDevice& keyboard = input.AddDevice(DeviceLayout::Keyboard);
    PlayerActions actions(input);
    Recorder recorder;
    recorder.ListenTo(actions);
    actions.Enable();
    input.SetButton(keyboard, "e", true);
    app.Step();
    EXPECT_THAT(recorder.Take(), ElementsAre("UndoMove started", "UndoMove performed"));
    EXPECT_TRUE(input.WasPressedThisFrame("<Keyboard>/e"));
    input.SetButton(keyboard, "e", false);
    app.Step();
    EXPECT_THAT(recorder.Take(), ElementsAre("UndoMove canceled"));
}

TEST(PlayerActions, RebindingUndoMoveToQ) {
    Rig rig;
    PlayerActions actions(rig.input);
    Recorder recorder;
    recorder.ListenTo(actions);
    actions.Enable();
    engine::InputAction& undo = *actions.GameControl().UndoMove();
    std::vector<std::string> outcome;
    // Starts a capture for UndoMove's one binding. The action is disabled meanwhile so that the
    // captured press does not also undo, and both outcomes have to enable it again or undo would
    // stay off. The operation is returned for the caller to hold while frames run.
    auto rebind = [&] {
        undo.Disable();
        auto op = engine::PerformInteractiveRebinding(undo, 0);
        op->WithControlsExcluding("Mouse")
            .WithCancelingThrough("<Keyboard>/escape")
            .WithCancelingThrough("<Gamepad>/start")
            .OnMatchWaitForAnother(0.1f)
            .OnComplete([&](engine::RebindingOperation& o) {
                outcome.push_back("complete " + o.BoundPath());
                undo.Enable();
            })
            .OnCancel([&](engine::RebindingOperation&) {
                outcome.push_back("cancel");
                undo.Enable();
            })
            .Start();
        return op;
    };

    auto canceled = rebind();
    rig.input.SetButton(rig.pad, "start", true);
    rig.Frame();
    EXPECT_THAT(outcome, ElementsAre("cancel"));
    EXPECT_EQ(undo.Bindings()[0].EffectivePath(), "<Keyboard>/e");
    recorder.Take();  // Accept is on the pad's start
    rig.input.SetButton(rig.keyboard, "e", true);
    rig.Frame();
    EXPECT_THAT(recorder.Take(), ElementsAre("UndoMove started", "UndoMove performed"));
    rig.input.SetButton(rig.keyboard, "e", false);
    rig.Frame();
    recorder.Take();

    // Start is still held from the cancelled attempt and does not cancel this one, so a control
    // that was already down does not count.
    auto completed = rebind();
    // Goes down in the same frame as Q but is excluded, so Q is the match.
    rig.input.SetButton(rig.mouse, "leftButton", true);
    rig.input.SetButton(rig.keyboard, "q", true);
    // Seven frames are 7/60 s, about 0.117 s, a little over the 0.1 s the operation waits after a
    // match.
    rig.Frame(7);
    EXPECT_THAT(outcome, ElementsAre("cancel", "complete <Keyboard>/q"));
    EXPECT_EQ(undo.BindingDisplayName(0, engine::NameStyle::OmitDevice), "Q");
    rig.input.SetButton(rig.keyboard, "q", false);
    rig.input.SetButton(rig.keyboard, "e", true);
    rig.Frame();
    EXPECT_THAT(recorder.Take(), IsEmpty()) << "neither the rebinding press nor the old key";
    rig.input.SetButton(rig.keyboard, "q", true);
    rig.Frame();
    EXPECT_THAT(recorder.Take(), ElementsAre("UndoMove started", "UndoMove performed"));

    // Removing the override brings the default path back. E and Q are then let go and the
    // resulting lines dropped, so that the next E is a fresh press.
    undo.RemoveBindingOverride(0);
    rig.input.SetButton(rig.keyboard, "e", false);
    rig.input.SetButton(rig.keyboard, "q", false);
    rig.Frame();
    recorder.Take();
    rig.input.SetButton(rig.keyboard, "e", true);
    rig.Frame();
    EXPECT_THAT(recorder.Take(), ElementsAre("UndoMove started", "UndoMove performed"));
}

// OmitDevice leaves the control's name alone, so the gamepad's leftStick reads as Left Stick. An
// empty path gives an empty name.
TEST(PlayerActions, DefaultBindingsReadWithoutTheDevice) {
    Rig rig;
    PlayerActions actions(rig.input);
    const engine::NameStyle omit = engine::NameStyle::OmitDevice;
    EXPECT_EQ(actions.GameControl().UndoMove()->BindingDisplayName(0, omit), "E");
    EXPECT_EQ(actions.GameControl().RestartLevel()->BindingDisplayName(0, omit), "R");
    EXPECT_EQ(actions.Movement().LeftMovement()->BindingDisplayName(0, omit), "Left Stick");
    EXPECT_EQ(actions.GameControl().Accept()->BindingDisplayName(0, omit), "Start");
    EXPECT_EQ(actions.GameControl().Menu()->BindingDisplayName(0, omit), "");
}
