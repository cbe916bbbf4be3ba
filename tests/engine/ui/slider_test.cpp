/*
 * Drives a slider through the widget rig with pointer events, arrow keys, a gamepad, direct calls
 * and plain writes to its fields. After each input the rig steps frames, and the tests read back
 * the value, the anchors of the fill and handle, the selection and the list of values the listener
 * heard. That list is shared by all the steps of a test, so it also shows which steps made no
 * call.
 */
#include "engine/ui/slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_navigator.h"
#include "widget_rig.h"

namespace engine {
namespace {

// A 0..10 slider 400 wide from x=100, with a fill and a handle inside it, a
// button above and below, and every change written down.
class SliderTest : public testing::Test {
protected:
    // The slider starts selected, so arrow keys reach it without a press. Its up and down links
    // lead to the two buttons, which leaves left and right free to change the value.
    SliderTest() {
        slider.maxValue = 10.0f;
        slider.fillRect = &Part("Fill");
        slider.handleRect = &Part("Handle");
        slider.navigation.selectOnUp = &above.Owner();
        slider.navigation.selectOnDown = &below.Owner();
        slider.onValueChanged.AddListener([this](float v) { heard.push_back(v); });
        rig.canvas.AddComponent<UiNavigator>();
        rig.Select(slider);
    }

    // The part must be a child of the slider, whose anchors then place it as a share of the
    // slider's own width.
    RectTransform& Part(const char* name) {
        RectTransform& rect = rig.scene.CreateObject(name, &slider.Owner()).AddComponent<RectTransform>();
        rect.Stretch();
        return rect;
    }

    // Queued pointer events take effect only when a frame runs, so each of these helpers steps one
    // before the caller checks anything.
    void Press(Vec2 at) {
        rig.scene.Events().QueuePointerDown(0, at);
        rig.Frame();
    }
    void Drag(Vec2 to) {
        rig.scene.Events().QueuePointerMove(0, to);
        rig.Frame();
    }
    void Release(Vec2 at) {
        rig.scene.Events().QueuePointerUp(0, at);
        rig.Frame();
    }

    // The rig comes first because the widgets below are built from it in declaration order.
    test::WidgetRig rig;
    Button& above = rig.Add<Button>("Above", {100, 300});
    Slider& slider = rig.Add<Slider>("Volume", {100, 100}, {400, 40});
    Button& below = rig.Add<Button>("Below", {100, 0});
    std::vector<float> heard;
};

TEST_F(SliderTest, PressAndDragSetTheValueFromThePointersX) {
    // The fixture has already selected the slider. Clearing that here is what lets the last check
    // prove that the press selected it.
    rig.scene.Events().SetSelected(nullptr);
    const struct {
        const char* step;
        std::function<void()> act;
        float value;
    } cases[] = {
        {"press a quarter along",
         [&] {
             // x 200 is 100 into a width of 400, a quarter, so 0.25 of the range 0..10 gives 2.5.
             Press({200, 120});
         },
         2.5f},
        {"drag to three quarters, off its height",
         [&] {
             Drag({400, 600});
         },
         7.5f},
        {"drag past the right end",
         [&] {
             Drag({900, 120});
         },
         10.0f},
        {"drag past the left end",
         [&] {
             Drag({0, 120});
         },
         0.0f},
        {"release at the middle",
         [&] {
             // x 300 would mean 5, but a release does not set the value, so it stays at the 0 of
             // the last drag.
             Release({300, 120});
         },
         0.0f},
        {"a move after the release",
         [&] {
             Drag({450, 120});
         },
         0.0f},
    };
    for (const auto& c : cases) {
        c.act();
        EXPECT_FLOAT_EQ(slider.value, c.value) << c.step;
        // The fill runs from the left end to the value, while both handle anchors sit on the
        // value: 2.5 gives a fill of 0..0.25 and a handle at 0.25.
        EXPECT_FLOAT_EQ(slider.fillRect->anchorMax.x, c.value / 10.0f) << c.step;
        EXPECT_FLOAT_EQ(slider.fillRect->anchorMin.x, 0.0f) << c.step;
        EXPECT_FLOAT_EQ(slider.handleRect->anchorMin.x, c.value / 10.0f) << c.step;
        EXPECT_FLOAT_EQ(slider.handleRect->anchorMax.x, c.value / 10.0f) << c.step;
    }
    EXPECT_EQ(heard, (std::vector<float>{2.5f, 7.5f, 10.0f, 0.0f}));
    EXPECT_EQ(rig.SelectedName(), "Volume") << "the press selected it";
}

TEST_F(SliderTest, NotInteractableIgnoresThePointer) {
    slider.interactable = false;
    // This point would give 7.5 on a working slider, so an unchanged 0 is meaningful.
    Press({400, 120});
    Drag({450, 120});
    EXPECT_EQ(slider.value, 0.0f);
    EXPECT_TRUE(heard.empty());
}

TEST_F(SliderTest, WholeNumbersRoundEveryWayOfSettingIt) {
    slider.wholeNumbers = true;
    Press({226, 120});  // 3.15 along
    EXPECT_EQ(slider.value, 3.0f);
    Drag({236, 120});  // 3.4: rounds to the same
    Release({236, 120});
    EXPECT_EQ(heard, (std::vector<float>{3.0f}));

    slider.SetValue(6.5f);
    EXPECT_EQ(slider.value, 7.0f);
    // Writing maxValue leaves the value at 7 for now. The key press clamps it to 3, then takes one
    // off; a step of 0.3 would round back to 3 and never move.
    slider.maxValue = 3.0f;  // a tenth of the range is under one: steps of one
    rig.Tap(rig.keyboard, "leftArrow");
    EXPECT_EQ(slider.value, 2.0f) << "clamped to the new range, then stepped";
}

// A step of 0 selects the default of a tenth of the range. The cases run on from one another, so
// each expected value depends on the one before: 8 plus 4 is held at 10, and the down arrow then
// leaves for the lower button.
TEST_F(SliderTest, LeftAndRightStepTheValueUpAndDownLeaveIt) {
    const struct {
        const char* key;
        float step;
        float value;
        const char* selected;
    } cases[] = {
        {"rightArrow", 0.0f, 1.0f, "Volume"},  // default: a tenth of the range
        {"rightArrow", 0.0f, 2.0f, "Volume"},  {"leftArrow", 0.0f, 1.0f, "Volume"},
        {"leftArrow", 0.0f, 0.0f, "Volume"},   {"leftArrow", 0.0f, 0.0f, "Volume"},  // held at the end
        {"rightArrow", 4.0f, 4.0f, "Volume"},  {"rightArrow", 4.0f, 8.0f, "Volume"},
        {"rightArrow", 4.0f, 10.0f, "Volume"}, {"downArrow", 4.0f, 10.0f, "Below"},
    };
    for (const auto& c : cases) {
        slider.step = c.step;
        rig.Tap(rig.keyboard, c.key);
        EXPECT_FLOAT_EQ(slider.value, c.value) << c.key << " by " << c.step;
        EXPECT_EQ(rig.SelectedName(), c.selected) << c.key;
    }
    EXPECT_EQ(heard, (std::vector<float>{1, 2, 1, 0, 4, 8, 10})) << "no change at the end, no call";

    rig.Select(slider);
    rig.Tap(rig.pad, "dpad/up");
    EXPECT_EQ(rig.SelectedName(), "Above");
}

TEST_F(SliderTest, ListenersHearOnlyChanges) {
    slider.SetValue(4.0f);
    slider.SetValue(4.0f);
    slider.SetValue(12.0f);
    slider.SetValue(10.0f);  // already at the top after the clamp
    slider.SetValueWithoutNotify(3.0f);
    EXPECT_EQ(slider.value, 3.0f);
    EXPECT_FLOAT_EQ(slider.fillRect->anchorMax.x, 0.3f) << "quietly set, still shown";
    slider.SetValueWithoutNotify(-5.0f);
    EXPECT_EQ(slider.value, 0.0f) << "quietly set, still clamped";
    slider.SetValue(0.0f);
    // Only 4 and the clamped 10 were heard. The last SetValue(0) finds the value already at 0 from
    // the quiet call, so it is no change either.
    EXPECT_EQ(heard, (std::vector<float>{4.0f, 10.0f}));
}

// A plain write to the field runs no code, so clamping and moving the handle wait for the next
// frame, and the listeners are not told.
TEST_F(SliderTest, ValueWrittenByTheSceneIsClampedAndShownNextFrame) {
    slider.value = 25.0f;
    rig.Frame();
    EXPECT_EQ(slider.value, 10.0f);
    EXPECT_FLOAT_EQ(slider.handleRect->anchorMin.x, 1.0f);
    EXPECT_TRUE(heard.empty());

    // With both ends at 5 the width of the range is 0, so the normalized value must be given as 0
    // instead of dividing by it.
    slider.minValue = slider.maxValue = 5.0f;  // an empty range
    rig.Frame();
    EXPECT_EQ(slider.value, 5.0f);
    EXPECT_EQ(slider.NormalizedValue(), 0.0f);
}

}  // namespace
}  // namespace engine
