/*
 * Feeds raw SDL mouse, touch and focus events to SdlInput and checks what the UI elements under
 * them receive. Feed hands an event over, Frame lets the scene dispatch what has queued up, and a
 * PointerProbe on each button records the result as text. SDL measures from the top left, in
 * points for the mouse and in fractions of the window for fingers, while the UI uses pixels from
 * the bottom left, so each expected position is a converted one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/headless/headless_backend.h"
#include "engine/sdl/sdl_events.h"
#include "engine/sdl/sdl_input.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"

using engine::PointerButton;
using engine::PointerEventData;
using engine::Vec2;
using ::testing::ElementsAre;

namespace {

// Writes "<kind> <pointer> <button> <x>,<y>" for every pointer event it gets.
class PointerProbe : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IPointerMoveHandler,
                     public engine::IPointerClickHandler {
public:
    std::vector<std::string> seen;

    void OnPointerDown(const PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(const PointerEventData& e) override { Note("up", e); }
    void OnPointerMove(const PointerEventData& e) override { Note("move", e); }
    void OnPointerClick(const PointerEventData& e) override { Note("click", e); }

private:
    void Note(const char* kind, const PointerEventData& e) {
        // Indexed by the numeric value of the button, so the order here must follow the
        // PointerButton enum.
        static constexpr const char* kButtons[] = {"L", "R", "M"};
        // The casts cut off fractions, so the tests use positions that land on whole pixels.
        seen.push_back(std::string(kind) + " " + std::to_string(e.pointerId) + " " +
                       kButtons[static_cast<int>(e.button)] + " " + std::to_string(static_cast<int>(e.position.x)) +
                       "," + std::to_string(static_cast<int>(e.position.y)));
    }
};

// A 2x high-DPI window (800x600 points, 1600x1200 pixels) whose canvas holds
// two 400x400 pixel buttons: `left` at pixels (0..400, 0..400), bottom-left,
// and `right` at (1200..1600, 0..400), bottom-right.
class SdlPointerTest : public ::testing::Test {
protected:
    SdlPointerTest() {
        sdl.SetScreenGeometry(800, 600, 1600, 1200);
        engine::SceneObject& canvas = scene.CreateObject("canvas");
        canvas.AddComponent<engine::Canvas>().screenSize = {1600, 1200};
        canvas.AddComponent<engine::RectTransform>();
        left = &AddButton(canvas, {0, 0});
        right = &AddButton(canvas, {1, 0});
    }

    PointerProbe& AddButton(engine::SceneObject& canvas, Vec2 corner) {
        engine::SceneObject& button = scene.CreateObject("button", &canvas);
        auto& rect = button.AddComponent<engine::RectTransform>();
        // Using one corner as both anchor and pivot pins the button inside that canvas corner:
        // with {1, 0} its right edge sits at 1600, so it spans 1200..1600.
        rect.SetAnchors(corner, corner);
        rect.pivot = corner;
        rect.sizeDelta = {400, 400};
        return button.AddComponent<PointerProbe>();
    }

    // Also requires SdlInput to report every event fed here as handled.
    void Feed(const SDL_Event& e) { EXPECT_TRUE(sdl.HandleEvent(e)); }
    void Frame() { scene.Frame(1.0f / 60.0f); }

    // Members are built in declaration order: `scene` refers into `app`, and `sdl` is built from
    // `scene`, so this order must stay.
    engine::HeadlessBackend app;
    engine::Scene& scene = app.GetScene();
    engine::SdlInput sdl{scene.Input(), scene.Events()};
    PointerProbe* left = nullptr;
    PointerProbe* right = nullptr;
};

}  // namespace

TEST_F(SdlPointerTest, MouseClicksReachTheElementUnderThemInPixels) {
    Feed(test::MouseMove(50, 550));  // hovering: nothing for the UI
    // Point (50, 550) becomes pixel (50 * 2, (600 - 550) * 2) = (100, 100), inside `left`. The
    // later (60, 560) becomes (120, 80).
    Feed(test::MouseButton(SDL_BUTTON_LEFT, true, 50, 550));
    Feed(test::MouseMove(60, 560));
    Feed(test::MouseButton(SDL_BUTTON_LEFT, false, 60, 560));
    Feed(test::MouseButton(SDL_BUTTON_RIGHT, true, 750, 590));
    Feed(test::MouseButton(SDL_BUTTON_RIGHT, false, 750, 590));
    Frame();
    EXPECT_THAT(left->seen,
                ElementsAre("down -1 L 100,100", "move -1 L 120,80", "up -1 L 120,80", "click -1 L 120,80"));
    EXPECT_THAT(right->seen, ElementsAre("down -1 R 1500,20", "up -1 R 1500,20", "click -1 R 1500,20"));
    EXPECT_EQ(engine::kMousePointerId, -1);
}

TEST_F(SdlPointerTest, TheFirstMouseButtonDownOwnsThePressUntilItComesUp) {
    Feed(test::MouseButton(SDL_BUTTON_LEFT, true, 50, 550));
    // Both buttons share pointer id -1, so the right button's press and release inside the left
    // one's press must leave no trace.
    Feed(test::MouseButton(SDL_BUTTON_RIGHT, true, 50, 550));
    Feed(test::MouseButton(SDL_BUTTON_RIGHT, false, 50, 550));
    Feed(test::MouseButton(SDL_BUTTON_LEFT, false, 50, 550));
    Frame();
    EXPECT_THAT(left->seen, ElementsAre("down -1 L 100,100", "up -1 L 100,100", "click -1 L 100,100"));
}

TEST_F(SdlPointerTest, EachFingerIsItsOwnPointerAndLiftedIdsAreReused) {
    // The finger ids 101 and 202 are SDL's; the UI sees the small ids 0 and 1, given out in order
    // of touching.
    Feed(test::Finger(SDL_FINGERDOWN, 101, 0.1f, 0.9f));  // pixels (160, 120): left
    Feed(test::Finger(SDL_FINGERDOWN, 202, 0.9f, 0.9f));  // pixels (1440, 120): right
    Feed(test::Finger(SDL_FINGERMOTION, 202, 0.95f, 0.9f, 0.05f, 0));
    Feed(test::Finger(SDL_FINGERUP, 101, 0.1f, 0.9f));
    Feed(test::Finger(SDL_FINGERDOWN, 303, 0.2f, 0.8f));  // takes the freed id 0
    Frame();
    // Finger 303 arrives under id 0 again, at (0.2 * 1600, (1 - 0.8) * 1200) = (320, 240), and
    // gets a down of its own after the first finger's click.
    EXPECT_THAT(left->seen, ElementsAre("down 0 L 160,120", "up 0 L 160,120", "click 0 L 160,120", "down 0 L 320,240"));
    EXPECT_THAT(right->seen, ElementsAre("down 1 L 1440,120", "move 1 L 1520,120"));

    // The lift at pixel (800, 600) is over neither button, yet the up still goes to `right`, where
    // the press began.
    Feed(test::Finger(SDL_FINGERUP, 202, 0.5f, 0.5f));  // lifted off the button: no click
    Frame();
    EXPECT_THAT(right->seen, ElementsAre("down 1 L 1440,120", "move 1 L 1520,120", "up 1 L 800,600"));
}

TEST_F(SdlPointerTest, LosingFocusLiftsEveryPointerEvenOneNotYetDispatched) {
    Feed(test::Finger(SDL_FINGERDOWN, 1, 0.95f, 0.95f));
    Frame();
    Feed(test::MouseButton(SDL_BUTTON_LEFT, true, 50, 550));  // still queued when focus goes
    // Each held pointer is released at its last position, which is still over the pressed button,
    // so a click follows the up.
    Feed(test::FocusLost());
    Frame();
    EXPECT_THAT(left->seen, ElementsAre("down -1 L 100,100", "up -1 L 100,100", "click -1 L 100,100"));
    EXPECT_THAT(right->seen, ElementsAre("down 0 L 1520,60", "up 0 L 1520,60", "click 0 L 1520,60"));

    // The mouse's press is over, so a new one goes through.
    Feed(test::MouseButton(SDL_BUTTON_LEFT, true, 50, 550));
    Frame();
    // Had the mouse still counted as held, this press would be swallowed and the last entry would
    // be the earlier click.
    EXPECT_EQ(left->seen.back(), "down -1 L 100,100");
}
