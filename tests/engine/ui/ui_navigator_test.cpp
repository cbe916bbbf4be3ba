/*
 * Moves a selection through linked buttons with keys, a gamepad and a stick, and checks which
 * button is selected and which callbacks ran. The navigator reads the input each frame, follows
 * the selected button's link in the pressed direction, and passes submit to the selection and
 * cancel to its own callback. Moves go by the links between buttons, not by their places on the
 * canvas. Timing tests count frames of 1/64 s, so the number of frames stepped matters.
 */
#include "engine/ui/ui_navigator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "widget_rig.h"

namespace engine {
namespace {

// A column of buttons linked top to bottom (and back up), with a navigator
// on the canvas; each button counts its clicks.
class Navigation : public testing::Test {
protected:
    // Names run from "a", and button i sits at y = 100 * i, so "down" leads to a button higher on
    // the canvas. The listener keeps the index and not a reference to its counter, since the
    // vector may move its elements as it grows.
    explicit Navigation(int count = 4) {
        for (int i = 0; i < count; ++i) {
            Button& b = rig.Add<Button>(std::string(1, static_cast<char>('a' + i)), {0, 100.0f * i});
            b.onClick.AddListener([this, i] { ++clicks[i]; });
            if (!buttons.empty()) {
                buttons.back()->navigation.selectOnDown = &b.Owner();
                b.navigation.selectOnUp = &buttons.back()->Owner();
            }
            buttons.push_back(&b);
            clicks.push_back(0);
        }
        navigator.cancel = [this] { ++cancels; };
        rig.Select(*buttons[0]);
    }

    // Only sets the control's state and steps no frame. The control stays down until it is set
    // again, unlike with Tap.
    void Hold(InputDevice& device, std::string_view control, bool down = true) {
        rig.scene.Input().SetButton(device, control, down);
    }

    test::WidgetRig rig;
    UiNavigator& navigator = rig.canvas.AddComponent<UiNavigator>();
    std::vector<Button*> buttons;
    std::vector<int> clicks;
    int cancels = 0;
};

// Each case must end on "a", because the next one starts from wherever the selection was left. The
// second step up at the end tries to go past the top.
TEST_F(Navigation, ArrowsPadAndStickFollowTheLinksOneStepPerPress) {
    const struct {
        bool pad;
        const char* down;
        const char* up;
    } cases[] = {
        {false, "downArrow", "upArrow"},
        {true, "dpad/down", "dpad/up"},
        {true, "leftStick/down", "leftStick/up"},
    };
    for (const auto& c : cases) {
        InputDevice& device = c.pad ? rig.pad : rig.keyboard;
        rig.Tap(device, c.down);
        EXPECT_EQ(rig.SelectedName(), "b") << c.down;
        rig.Tap(device, c.down);
        EXPECT_EQ(rig.SelectedName(), "c") << c.down;
        rig.Tap(device, c.up);
        EXPECT_EQ(rig.SelectedName(), "b") << c.up;
        rig.Tap(device, c.up);
        rig.Tap(device, c.up);
        EXPECT_EQ(rig.SelectedName(), "a") << c.up << ": no link up from the top, so it stays";
    }
    rig.Tap(rig.keyboard, "rightArrow");
    EXPECT_EQ(rig.SelectedName(), "a") << "no link right";
}

// Going from 0.9 back to 0.6 is still the same push, so it may not count as a new press. Only a
// return to centre arms the stick again.
TEST_F(Navigation, StickCountsOnlyPastItsPressPoint) {
    rig.scene.Input().QueueValue(rig.pad, "leftStick", Vec2{0.0f, -0.3f});
    rig.Frame();
    EXPECT_EQ(rig.SelectedName(), "a") << "a slight lean";
    rig.scene.Input().QueueValue(rig.pad, "leftStick", Vec2{0.1f, -0.9f});
    rig.Frame();
    EXPECT_EQ(rig.SelectedName(), "b");
    rig.scene.Input().QueueValue(rig.pad, "leftStick", Vec2{0.0f, -0.6f});
    rig.Frame(2);
    EXPECT_EQ(rig.SelectedName(), "b") << "still pushed: no second step before the repeat";
    rig.scene.Input().QueueValue(rig.pad, "leftStick", Vec2{});
    rig.Frame();
    rig.scene.Input().QueueValue(rig.pad, "leftStick", Vec2{0.0f, -1.0f});
    rig.Frame();
    EXPECT_EQ(rig.SelectedName(), "c") << "back to centre and pushed again";
}

// A longer column, so a held key has room to repeat.
class HeldNavigation : public Navigation {
protected:
    HeldNavigation() : Navigation(12) {}

    // Frames (counted from the press) on which the selection moved.
    std::vector<int> StepsWhileHolding(InputDevice& device, std::string_view control, int frames) {
        std::vector<int> steps;
        Hold(device, control);
        for (int f = 0; f < frames; ++f) {
            // Compares names before and after each frame, so frame 0 is the one that sees the
            // press.
            const std::string before = rig.SelectedName();
            rig.Frame();
            if (rig.SelectedName() != before) steps.push_back(f);
        }
        return steps;
    }
};

TEST_F(HeldNavigation, HeldDirectionRepeatsAfterTheDelayThenAtTheInterval) {
    // 1/64 s frames: 0.4 s is 25.6 frames, then every 0.12 s (7.68 frames).
    const std::vector<int> expected{0, 26, 34, 41, 49};
    EXPECT_EQ(StepsWhileHolding(rig.keyboard, "downArrow", 50), expected);
    Hold(rig.keyboard, "downArrow", false);
    rig.Frame(40);
    EXPECT_EQ(rig.SelectedName(), "f") << "released: no more steps";

    EXPECT_EQ(StepsWhileHolding(rig.pad, "dpad/up", 30), (std::vector<int>{0, 26})) << "a new hold starts afresh";
}

// Down alone would repeat at frame 26, within the 41 frames run here. The 20 frames after the
// press to the right are too few for that direction's own repeat, so any further move would come
// from down.
TEST_F(HeldNavigation, ANewDirectionTakesOverTheRepeat) {
    buttons[1]->navigation.selectOnRight = &buttons[5]->Owner();
    Hold(rig.keyboard, "downArrow");
    rig.Frame(20);
    EXPECT_EQ(rig.SelectedName(), "b");
    Hold(rig.pad, "dpad/right");
    rig.Frame();
    EXPECT_EQ(rig.SelectedName(), "f") << "the newer press steps at once, though down is still held";
    rig.Frame(20);
    EXPECT_EQ(rig.SelectedName(), "f") << "and down does not resume repeating meanwhile";
}

// A button that cannot be reached is passed by following its own link in the same direction, again
// and again until one can be reached or the links run out. If they run out, the selection stays
// where it was.
TEST_F(Navigation, StepsOverNeighboursThatCannotBeReached) {
    buttons[1]->interactable = false;
    rig.Tap(rig.keyboard, "downArrow");
    EXPECT_EQ(rig.SelectedName(), "c") << "past a greyed-out one, along its own link";

    buttons[1]->interactable = true;
    buttons[1]->Owner().SetActive(false);
    rig.Tap(rig.keyboard, "upArrow");
    EXPECT_EQ(rig.SelectedName(), "a") << "past a hidden one";

    buttons[2]->SetEnabled(false);
    rig.Tap(rig.keyboard, "downArrow");
    EXPECT_EQ(rig.SelectedName(), "d") << "past a hidden and a disabled one";

    buttons[0]->interactable = false;
    rig.Tap(rig.keyboard, "upArrow");
    EXPECT_EQ(rig.SelectedName(), "d") << "nothing reachable above: it stays";
}

// A plain object has no links of its own to follow, so the search ends there. In the circle, b and
// c would lead to each other forever without a limit on the hops.
TEST_F(Navigation, SkippingStopsAtPlainObjectsAndCircles) {
    SceneObject& label = rig.scene.CreateObject("label", &rig.canvas);
    buttons[0]->navigation.selectOnRight = &label;
    rig.Tap(rig.keyboard, "rightArrow");
    EXPECT_EQ(rig.SelectedName(), "a") << "a link to an object that is no control";

    // b and c point left at each other, both greyed out.
    buttons[0]->navigation.selectOnLeft = &buttons[1]->Owner();
    buttons[1]->navigation.selectOnLeft = &buttons[2]->Owner();
    buttons[2]->navigation.selectOnLeft = &buttons[1]->Owner();
    buttons[1]->interactable = buttons[2]->interactable = false;
    rig.Tap(rig.keyboard, "leftArrow");
    EXPECT_EQ(rig.SelectedName(), "a") << "a circle of unreachable ones ends";
}

// With one less than the limit greyed out, the last button is reached by exactly the limit's
// number of links. One more greyed button puts it a link too far, and the search gives null,
// written here as an empty name.
TEST(SelectableNavigation, AChainOfUnreachableButtonsEndsAfterTheHopLimit) {
    const struct {
        int greyed;
        const char* lands;
    } cases[] = {
        {Selectable::kMaxNavigationHops - 1, "last"},
        {Selectable::kMaxNavigationHops, ""},
    };
    for (const auto& c : cases) {
        test::WidgetRig rig;
        Button& first = rig.Add<Button>("first");
        Selectable* previous = &first;
        // Runs one past the greyed count, so the final button is the only one after the first that
        // can be reached.
        for (int i = 0; i <= c.greyed; ++i) {
            Button& b = rig.Add<Button>(i == c.greyed ? "last" : "greyed");
            b.interactable = i == c.greyed;
            previous->navigation.selectOnDown = &b.Owner();
            previous = &b;
        }
        Selectable* found = first.FindSelectableOnMove({0, -1});
        EXPECT_EQ(found ? found->Owner().Name() : "", c.lands) << c.greyed << " greyed out in between";
    }
}

// Clicks add up over the cases, so the expected count rises by one each time. The 60 held frames
// are well past the 25.6 after which a direction would repeat, which shows that submit has no
// repeat.
TEST_F(Navigation, SubmitKeysAndButtonClickTheSelection) {
    const struct {
        bool pad;
        const char* control;
    } cases[] = {{false, "enter"}, {false, "space"}, {false, "numpadEnter"}, {true, "buttonSouth"}};
    int expected = 0;
    for (const auto& c : cases) {
        rig.Tap(c.pad ? rig.pad : rig.keyboard, c.control);
        EXPECT_EQ(clicks[0], ++expected) << c.control;
    }
    Hold(rig.keyboard, "enter");
    rig.Frame(60);
    EXPECT_EQ(clicks[0], expected + 1) << "holding Enter submits once";
    EXPECT_EQ(clicks[1], 0);
}

TEST_F(Navigation, CancelKeysCallTheCancelCallback) {
    rig.Tap(rig.keyboard, "escape");
    rig.Tap(rig.pad, "buttonEast");
    EXPECT_EQ(cancels, 2);
    EXPECT_EQ(clicks[0], 0);
    EXPECT_EQ(rig.SelectedName(), "a");

    // Cancel must check that a callback is set before calling it.
    navigator.cancel = nullptr;
    rig.Tap(rig.keyboard, "escape");  // no callback: nothing to do
}

// Being greyed out blocks submit but not moving away, so a selection that is greyed out later does
// not trap the player.
TEST_F(Navigation, GreyedOutSelectionIsNotSubmittedButCanBeLeft) {
    buttons[0]->interactable = false;
    rig.Tap(rig.keyboard, "enter");
    EXPECT_EQ(clicks[0], 0);
    rig.Tap(rig.keyboard, "downArrow");
    EXPECT_EQ(rig.SelectedName(), "b");
}

// Cancel also needs a live, active selection, so its callback stays silent here too. Hiding the
// selected button does not clear the selection, which is why its name is still "b".
TEST_F(Navigation, DoesNothingWithoutALiveActiveSelection) {
    const auto nothingHappens = [&](const char* why) {
        rig.Tap(rig.keyboard, "downArrow");
        rig.Tap(rig.keyboard, "enter");
        rig.Tap(rig.keyboard, "escape");
        EXPECT_EQ(cancels, 0) << why;
        for (int c : clicks) EXPECT_EQ(c, 0) << why;
    };
    rig.scene.Events().SetSelected(nullptr);
    nothingHappens("no selection");

    rig.Select(*buttons[1]);
    buttons[1]->Owner().SetActive(false);
    nothingHappens("selection hidden");
    EXPECT_EQ(rig.SelectedName(), "b");

    // Shown again first, so that only its destruction can explain why nothing happens. After this
    // the stored pointer to the button dangles and must not be used.
    buttons[1]->Owner().SetActive(true);
    rig.scene.DestroyImmediate(buttons[1]->Owner());
    nothingHappens("selection destroyed");
}

}  // namespace
}  // namespace engine
