/*
 * Flips a toggle by click, keyboard, gamepad and direct calls, and checks its state, whether the
 * checkmark object is active and what the listener heard. The calls update the checkmark at once,
 * while a plain write to the field shows only after a frame.
 */
#include "engine/ui/toggle.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/ui_navigator.h"
#include "widget_rig.h"

namespace engine {
namespace {

class ToggleTest : public testing::Test {
protected:
    ToggleTest() {
        toggle.checkmark = &mark;
        toggle.onValueChanged.AddListener([this](bool on) { heard.push_back(on); });
        rig.canvas.AddComponent<UiNavigator>();
    }

    test::WidgetRig rig;
    Toggle& toggle = rig.Add<Toggle>("Music", {100, 100});
    // Declared after the toggle because it is created as the toggle's child.
    SceneObject& mark = rig.scene.CreateObject("Check", &toggle.Owner());
    std::vector<bool> heard;
};

TEST_F(ToggleTest, ClickAndSubmitFlipItAndShowTheCheckmark) {
    // The checkmark object starts active, so a frame must run before the toggle hides it.
    rig.Frame();
    EXPECT_FALSE(mark.ActiveSelf()) << "off at the start: hidden";
    rig.Click({110, 110});
    EXPECT_TRUE(toggle.isOn);
    EXPECT_TRUE(mark.ActiveSelf());
    EXPECT_EQ(rig.SelectedName(), "Music") << "the press selected it";
    rig.Tap(rig.keyboard, "enter");
    EXPECT_FALSE(toggle.isOn);
    EXPECT_FALSE(mark.ActiveSelf());
    rig.Tap(rig.pad, "buttonSouth");
    EXPECT_TRUE(toggle.isOn);
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));
}

TEST_F(ToggleTest, NotInteractableStaysAsItIs) {
    toggle.interactable = false;
    // Selected first, so that the key press is really aimed at the toggle and only the
    // interactable flag stops it.
    rig.Select(toggle);
    rig.Click({110, 110});
    rig.Tap(rig.keyboard, "space");
    toggle.Flip();
    EXPECT_FALSE(toggle.isOn);
    EXPECT_TRUE(heard.empty());
}

TEST_F(ToggleTest, ListenersHearOnlyChanges) {
    toggle.SetIsOn(false);
    toggle.SetIsOn(true);
    toggle.SetIsOn(true);
    // Turns it off without a call, so the list keeps its single entry.
    toggle.SetIsOnWithoutNotify(false);
    EXPECT_FALSE(mark.ActiveSelf()) << "quietly set, still shown";
    EXPECT_EQ(heard, std::vector<bool>{true});

    toggle.isOn = true;  // as the scene sets it
    rig.Frame();
    EXPECT_TRUE(mark.ActiveSelf());
    EXPECT_EQ(heard, std::vector<bool>{true});
}

}  // namespace
}  // namespace engine
