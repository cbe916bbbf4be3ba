/*
 * Drives buttons through a widget rig and checks click delivery, selection, tinting and
 * destruction from inside a listener. Tests that queue pointer events by hand run a frame before
 * reading selection, state or image colour, because that is when the events are handled. The tint
 * tests compare the target image's colour with a base multiplied by the tint of the current state.
 */
#include "engine/ui/button.h"

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "widget_rig.h"

namespace engine {
namespace {

TEST(Button, ClickRunsEachListenerOnceAndOnlyWhenInteractable) {
    test::WidgetRig rig;
    Button& button = rig.Add<Button>("Play", {100, 100});
    int first = 0, second = 0;
    button.onClick.AddListener([&] { ++first; });
    button.onClick.AddListener([&] { ++second; });

    rig.Click({120, 120});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    button.interactable = false;
    rig.Click({120, 120});
    // A direct press is tried next to the click, so the interactable check has to hold on both
    // routes.
    button.Press();
    EXPECT_EQ(first, 1) << "a greyed-out button ignores clicks and presses";

    button.interactable = true;
    button.SetEnabled(false);
    rig.Click({120, 120});
    EXPECT_EQ(first, 1) << "a disabled button ignores clicks";

    button.SetEnabled(true);
    // Down lands on the button and up far away at (600, 600), both within one frame. The press
    // alone must not count as a click.
    rig.scene.Events().QueuePointerDown(0, {120, 120});
    rig.scene.Events().QueuePointerUp(0, {600, 600});
    rig.Frame();
    EXPECT_EQ(first, 1) << "released off the button";
}

TEST(Button, PointerDownSelectsOnlyAnInteractableButton) {
    test::WidgetRig rig;
    Button& resume = rig.Add<Button>("Resume", {0, 0});
    Button& quit = rig.Add<Button>("Quit", {0, 100});
    // Gives the refused press something to leave in place: pressing Quit while it is not
    // interactable must neither take the selection nor clear it.
    rig.Select(resume);

    quit.interactable = false;
    rig.scene.Events().QueuePointerDown(0, {10, 110});
    rig.Frame();
    EXPECT_EQ(rig.SelectedName(), "Resume");

    quit.interactable = true;
    rig.scene.Events().QueuePointerDown(0, {10, 110});
    rig.Frame();
    EXPECT_EQ(rig.SelectedName(), "Quit") << "selected as the press starts, before any release";
    EXPECT_TRUE(quit.IsSelected());
    EXPECT_FALSE(resume.IsSelected());
}

// The tint multiplies into the image's own colour, so the scene's choice
// shows through every state.
TEST(Button, TintFollowsStateOverTheImagesOwnColour) {
    test::WidgetRig rig;
    Button& button = rig.Add<Button>("Play", {100, 100});
    rig.Add<Button>("Other", {500, 500});
    Image& image = *button.targetImage;
    // Unequal channels tell a multiplied tint from one that replaces the colour. Highlighted gives
    // (0.5, 0.5, 0, 1), and disabled changes nothing but alpha, to 0.25.
    const Color base{0.5f, 1.0f, 0.8f, 1.0f};
    image.color = base;
    button.normalColor = {0.9f, 0.9f, 0.9f, 1.0f};
    button.highlightedColor = {1.0f, 0.5f, 0.0f, 1.0f};
    button.pressedColor = {0.5f, 0.5f, 0.5f, 1.0f};
    button.disabledColor = {1.0f, 1.0f, 1.0f, 0.25f};

    // The rows are steps of one sequence, not separate cases: each act starts from the state the
    // row before it left, so their order matters. The release, for instance, gives Highlighted
    // because the press before it selected the button.
    const struct {
        const char* step;
        std::function<void()> act;
        Selectable::State state;
        Color tint;
    } cases[] = {
        {"at rest", [] {}, Selectable::State::Normal, button.normalColor},
        {"pointer held",
         [&] {
             rig.scene.Events().QueuePointerDown(0, {110, 110});
         },
         Selectable::State::Pressed, button.pressedColor},
        {"released, still selected",
         [&] {
             rig.scene.Events().QueuePointerUp(0, {110, 110});
         },
         Selectable::State::Highlighted, button.highlightedColor},
        {"focus elsewhere", [&] { rig.scene.Events().SetSelected(rig.scene.Find("Other")); }, Selectable::State::Normal,
         button.normalColor},
        {"selected again", [&] { rig.Select(button); }, Selectable::State::Highlighted, button.highlightedColor},
        {"greyed out while selected", [&] { button.interactable = false; }, Selectable::State::Disabled,
         button.disabledColor},
    };
    for (const auto& c : cases) {
        c.act();
        rig.Frame();
        EXPECT_EQ(button.CurrentState(), c.state) << c.step;
        EXPECT_EQ(image.color, base * c.tint) << c.step;
    }
}

TEST(Button, ColourWrittenByTheSceneBecomesTheNewBase) {
    test::WidgetRig rig;
    Button& button = rig.Add<Button>("Play");
    Image& image = *button.targetImage;
    button.normalColor = {0.5f, 0.5f, 0.5f, 1.0f};
    // Multiplying the already tinted colour again would give 0.5 * 0.5 * 0.5 = 0.125 after three
    // frames.
    rig.Frame(3);
    EXPECT_EQ(image.color, (Color{0.5f, 0.5f, 0.5f, 1.0f})) << "the tint does not build up frame after frame";

    // The written colour counts as untinted, so full green shows as 1 * 0.5 = 0.5 after the next
    // frame.
    image.color = {0.0f, 1.0f, 0.0f, 1.0f};
    rig.Frame();
    EXPECT_EQ(image.color, (Color{0.0f, 0.5f, 0.0f, 1.0f}));

    // The other channels hold tinted values at this point. Taking the whole colour as the new base
    // would halve green a second time, to 0.25, so the base has to be tracked per channel.
    image.color.a = 0.5f;  // a fade moves alpha only
    rig.Frame();
    EXPECT_EQ(image.color, (Color{0.0f, 0.5f, 0.0f, 0.5f})) << "the other channels keep their base";

    // No frame runs before the check, so the tint has to come off within SetEnabled itself.
    button.SetEnabled(false);
    EXPECT_EQ(image.color, (Color{0.0f, 1.0f, 0.0f, 0.5f})) << "switched off, it hands the image back untinted";
}

TEST(Button, ListenerMayDestroyTheButton) {
    test::WidgetRig rig;
    Button& button = rig.Add<Button>("Close");
    int later = 0;
    // This destroys the button while its own click is still being delivered, so the listeners left
    // to run cannot be read from the button any more. The second one touches nothing but a local
    // counter.
    button.onClick.AddListener([&] { rig.scene.DestroyImmediate(button.Owner()); });
    button.onClick.AddListener([&] { ++later; });
    rig.Click({10, 10});
    EXPECT_EQ(rig.scene.Find("Close"), nullptr);
    EXPECT_EQ(later, 1) << "listeners taken before the first ran still run";
    // One more frame after the destruction shows that nothing held over from the click still
    // reaches for the button.
    rig.Frame();
}

}  // namespace
}  // namespace engine
