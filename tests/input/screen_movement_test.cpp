#include "input/screen_movement.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/headless/headless_backend.h"
#include "engine/input/input_action.h"
#include "engine/input/input_system.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "input/player_actions.h"

using engine::Vec2;
using halfway::ScreenMovement;

namespace {

constexpr float kTravel = 64.0f;

// Two 200x200 sticks on a 1000x1000 canvas, left at the bottom-left corner and
// right at the bottom-right, each with a knob; and the hands' actions, to see
// what a hand would read.
class TouchStick : public testing::Test {
protected:
    TouchStick() : scene(backend.GetScene()), actions(scene.Input()) {
        engine::SceneObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        canvas.AddComponent<engine::RectTransform>().Stretch();
        // Inside a build, so the sticks wake with their settings in place.
        scene.Build([&] {
            left = &MakeStick(canvas, "LeftStick", "<Gamepad>/leftStick", 0.0f);
            right = &MakeStick(canvas, "RightStick", "<Gamepad>/rightStick", 800.0f);
        });
        engine::PrepareScreen(scene, {1000.0f, 1000.0f});
        actions.Movement().Enable();
    }

    ScreenMovement& MakeStick(engine::SceneObject& canvas, const char* name, const char* path, float x) {
        engine::RectTransform& pad = scene.CreateObject(name, &canvas).AddComponent<engine::RectTransform>();
        pad.SetAnchors({0, 0}, {0, 0});
        pad.pivot = {0, 0};
        pad.anchoredPosition = {x, 0};
        pad.sizeDelta = {200, 200};
        engine::RectTransform& knob = scene.CreateObject("Knob", &pad.Owner()).AddComponent<engine::RectTransform>();
        knob.sizeDelta = {60, 60};
        ScreenMovement& stick = pad.Owner().AddComponent<ScreenMovement>();
        stick.m_ControlPath = path;
        stick.knob = &knob;
        stick.knobTravel = kTravel;
        return stick;
    }

    static Vec2 Knob(const ScreenMovement& stick) { return stick.knob->anchoredPosition; }

    // What the input system holds for a stick control, (0, 0) when no device has it.
    Vec2 Control(const char* path) const {
        const auto controls = scene.Input().ResolvePath(path);
        return controls.empty() ? Vec2{} : controls.front()->ReadVec2();
    }
    Vec2 LeftHandReads() { return actions.Movement().LeftMovement()->ReadValue<Vec2>(); }

    // Pointer events go out in the next frame; what they send lands in the
    // frame after.
    void Settle() { backend.Step(2); }

    engine::EventSystem& Events() { return scene.Events(); }

    engine::HeadlessBackend backend;
    engine::Scene& scene;
    halfway::PlayerActions actions;
    ScreenMovement* left = nullptr;
    ScreenMovement* right = nullptr;
};

TEST_F(TouchStick, MotionBetweenMovesPicksOneOfFourDirections) {
    const struct {
        Vec2 delta;
        Vec2 sent;
    } cases[] = {
        {{0.05f, 0.05f}, {0, 0}},  // a tremble is rest
        {{3, -3}, {0, -1}},        // exactly diagonal counts as vertical
        {{-4, 3}, {-1, 0}},       {{0, 0}, {0, 0}}, {{5, 5}, {0, 1}}, {{-0.3f, 0.2f}, {-1, 0}}, {{0, -0.5f}, {0, -1}},
    };
    const Vec2 centre{100, 100};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "move " << c.delta.x << "," << c.delta.y);
        Events().QueuePointerDown(0, centre);
        Events().QueuePointerMove(0, centre + Vec2{20, 0});  // pushed right first, so every case is a change
        Settle();
        ASSERT_EQ(Control("<Gamepad>/leftStick"), (Vec2{1, 0}));

        Events().QueuePointerMove(0, centre + Vec2{20, 0} + c.delta);
        Settle();
        EXPECT_EQ(left->Value(), c.sent);
        EXPECT_EQ(Control("<Gamepad>/leftStick"), c.sent);
        ASSERT_EQ(scene.Input().ResolvePath("<Gamepad>/leftStick").size(), 1u);
        EXPECT_TRUE(scene.Input().ResolvePath("<Gamepad>/leftStick")[0]->Device().IsVirtual());
        EXPECT_EQ(LeftHandReads(), c.sent) << "a hand's Movement action sees the touch stick";
        // The knob follows the thumb the way the hand is sent: as far as it slid that way.
        const Vec2 knob = c.sent * (c.delta.x * c.sent.x + c.delta.y * c.sent.y);
        EXPECT_NEAR(Knob(*left).x, knob.x, 1e-4f);
        EXPECT_NEAR(Knob(*left).y, knob.y, 1e-4f);
        EXPECT_EQ(Control("<Gamepad>/rightStick"), (Vec2{0, 0})) << "the other stick is untouched";

        Events().QueuePointerUp(0, centre);
        Settle();
        EXPECT_EQ(Control("<Gamepad>/leftStick"), (Vec2{0, 0}));
        EXPECT_EQ(Knob(*left), (Vec2{0, 0}));
    }
}

TEST_F(TouchStick, TheKnobFollowsTheThumbUpToTheRimAndTurnsWithIt) {
    Events().QueuePointerDown(0, {100, 100});
    Settle();
    EXPECT_EQ(Knob(*left), (Vec2{0, 0})) << "a touch alone does not push";
    const struct {
        Vec2 to;
        Vec2 knob;
    } path[] = {
        {{110, 100}, {10, 0}},       // right 10
        {{140, 102}, {40, 0}},       // on to 40, a wobble across ignored
        {{200, 100}, {kTravel, 0}},  // no further than the rim
        {{190, 100}, {-10, 0}},      // back: the knob turns and starts again from the middle
        {{190, 80}, {0, -20}},       // down
    };
    for (const auto& step : path) {
        Events().QueuePointerMove(0, step.to);
        Settle();
        EXPECT_EQ(Knob(*left), step.knob) << "thumb at " << step.to.x << "," << step.to.y;
    }
    Events().QueuePointerUp(0, {190, 80});
    Settle();
    EXPECT_EQ(Knob(*left), (Vec2{0, 0}));
}

// The sticks read motion, so a thumb that lands anywhere in a stick's corner
// takes it; two thumbs, one per corner, stay apart.
TEST_F(TouchStick, TouchesAnywhereInTheCornerTakeTheStickOneThumbEach) {
    left->Owner().GetComponent<engine::RectTransform>()->hitPadding = {0, 100, 300, 0};
    right->Owner().GetComponent<engine::RectTransform>()->hitPadding = {100, 0, 300, 0};
    Events().QueuePointerDown(0, {250, 450});  // beside and well above the drawn left pad
    Events().QueuePointerDown(1, {760, 20});   // left of the right pad
    Settle();
    Events().QueuePointerMove(0, {250, 470});
    Events().QueuePointerMove(1, {740, 20});
    Settle();
    EXPECT_EQ(Control("<Gamepad>/leftStick"), (Vec2{0, 1}));
    EXPECT_EQ(Control("<Gamepad>/rightStick"), (Vec2{-1, 0}));
    Events().QueuePointerUp(0, {250, 470});
    Settle();
    EXPECT_EQ(Control("<Gamepad>/leftStick"), (Vec2{0, 0}));
    EXPECT_EQ(Control("<Gamepad>/rightStick"), (Vec2{-1, 0})) << "the other thumb still holds its stick";
    Events().QueuePointerUp(1, {740, 20});

    // Beyond the corner nothing is taken.
    Events().QueuePointerDown(2, {500, 100});
    Events().QueuePointerMove(2, {520, 100});
    Settle();
    EXPECT_EQ(Control("<Gamepad>/leftStick"), (Vec2{0, 0}));
    EXPECT_EQ(Control("<Gamepad>/rightStick"), (Vec2{0, 0}));
}

// On a slow page a quick flick's down, move and up can all come between two
// frames: the hand must still read the way it went for one frame, and only
// then rest, so the flick is one step, never none.
TEST_F(TouchStick, AFlickQuickerThanAFrameIsReadForOneFrame) {
    for (const bool liftInTheSameFrame : {true, false}) {
        SCOPED_TRACE(liftInTheSameFrame ? "lifted in the move's frame" : "lifted a frame later");
        Events().QueuePointerDown(0, {100, 100});
        Events().QueuePointerMove(0, {124, 100});
        if (liftInTheSameFrame) Events().QueuePointerUp(0, {124, 100});
        backend.Step();  // the events go out
        if (!liftInTheSameFrame) Events().QueuePointerUp(0, {124, 100});
        backend.Step();
        EXPECT_EQ(LeftHandReads(), (Vec2{1, 0})) << "the flick is read";
        backend.Step(2);
        EXPECT_EQ(LeftHandReads(), (Vec2{0, 0})) << "and then it rests";
        EXPECT_EQ(left->Value(), (Vec2{0, 0}));
        EXPECT_EQ(Knob(*left), (Vec2{0, 0}));
    }

    // A new flick in the frame the last one is let go holds its own way.
    Events().QueuePointerDown(0, {100, 100});
    Events().QueuePointerMove(0, {124, 100});
    Events().QueuePointerUp(0, {124, 100});
    backend.Step();
    Events().QueuePointerDown(1, {100, 100});
    Events().QueuePointerMove(1, {100, 124});
    backend.Step();
    backend.Step();
    EXPECT_EQ(LeftHandReads(), (Vec2{0, 1}));
    Events().QueuePointerUp(1, {100, 124});
    backend.Step(2);
    EXPECT_EQ(LeftHandReads(), (Vec2{0, 0}));
}

TEST_F(TouchStick, MovesWithoutAPressSendNothing) {
    Events().QueuePointerMove(0, {100, 100});
    Events().QueuePointerMove(0, {150, 100});
    Settle();
    left->OnPointerMove({{150, 100}, {50, 0}, 0, engine::PointerButton::Left, {100, 100}});
    Settle();
    EXPECT_EQ(left->Value(), (Vec2{0, 0}));
    EXPECT_EQ(Control("<Gamepad>/leftStick"), (Vec2{0, 0}));
    EXPECT_EQ(Knob(*left), (Vec2{0, 0}));

    // Nor once the finger has lifted.
    Events().QueuePointerDown(0, {100, 100});
    Events().QueuePointerUp(0, {100, 100});
    Settle();
    left->OnPointerMove({{150, 100}, {50, 0}, 0, engine::PointerButton::Left, {100, 100}});
    Settle();
    EXPECT_EQ(Control("<Gamepad>/leftStick"), (Vec2{0, 0}));
}

TEST_F(TouchStick, LiftingSendsRestEvenWithoutAMove) {
    left->SendValue({1, 0});
    Settle();
    ASSERT_EQ(Control("<Gamepad>/leftStick"), (Vec2{1, 0}));
    Events().QueuePointerDown(0, {100, 100});
    Events().QueuePointerUp(0, {100, 100});
    Settle();
    EXPECT_EQ(Control("<Gamepad>/leftStick"), (Vec2{0, 0}));
    EXPECT_EQ(left->Value(), (Vec2{0, 0}));
}

TEST_F(TouchStick, SwitchingOffMidDragPutsTheStickAtRest) {
    const std::function<void(bool)> ways[] = {[&](bool on) { left->SetEnabled(on); },
                                              [&](bool on) { left->Owner().SetActive(on); }};
    for (const auto& setOn : ways) {
        Events().QueuePointerDown(0, {100, 100});
        Events().QueuePointerMove(0, {120, 100});
        Events().QueuePointerDown(1, {900, 100});
        Events().QueuePointerMove(1, {900, 130});
        Settle();
        ASSERT_EQ(LeftHandReads(), (Vec2{1, 0}));
        ASSERT_EQ(Control("<Gamepad>/rightStick"), (Vec2{0, 1}));

        setOn(false);
        Settle();
        EXPECT_EQ(LeftHandReads(), (Vec2{0, 0})) << "the hand stops";
        EXPECT_EQ(Control("<Gamepad>/leftStick"), (Vec2{0, 0}));
        EXPECT_EQ(left->Value(), (Vec2{0, 0}));
        EXPECT_EQ(Knob(*left), (Vec2{0, 0}));
        EXPECT_EQ(Control("<Gamepad>/rightStick"), (Vec2{0, 1})) << "the other finger still holds its stick";

        // Back on, the old press no longer counts: it must go down again.
        setOn(true);
        Events().QueuePointerMove(0, {140, 100});
        Settle();
        EXPECT_EQ(LeftHandReads(), (Vec2{0, 0}));

        Events().QueuePointerUp(0, {140, 100});
        Events().QueuePointerUp(1, {900, 130});
        Settle();
        EXPECT_EQ(Control("<Gamepad>/rightStick"), (Vec2{0, 0}));
    }
}

}  // namespace
