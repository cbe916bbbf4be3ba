/*
 * Checks a UI panel that slides between a visible position and a hidden one beyond a side of the
 * display. Each test builds its own headless scene, with settings applied before the panel wakes,
 * because waking works out the hidden position and the tween id. Show and Hide then start a tween
 * on the rectangle's anchored position, and the tests step frames to see where it is and when the
 * callback runs. The last tests cover an unknown side and a rectangle that is absent or destroyed.
 */
#include "presentation/hide_show_rect_transform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "common/quiet_log.h"
#include "engine/headless/headless_backend.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/rect_transform.h"

using engine::Vec2;
using halfway::HidePosition;
using halfway::HideShowRectTransform;

namespace {

// Rounds to the nearest frame; plain truncation could lose one when the float division lands just
// below a whole number.
int Frames(float seconds) {
    return static_cast<int>(std::lround(seconds / engine::HeadlessBackend::kDefaultFrameTime));
}

// One panel on the headless display; settings are applied before it wakes.
struct PanelScene {
    engine::HeadlessBackend app;
    // Both pointers refer to components the scene owns, so they dangle once a test destroys the
    // object. With withRect false, rect stays null and Position() must not be called.
    engine::RectTransform* rect = nullptr;
    HideShowRectTransform* panel = nullptr;

    explicit PanelScene(const std::function<void(HideShowRectTransform&)>& configure = {},
                        engine::Resolution display = {1920, 1080}, Vec2 layoutPosition = {7.0f, 9.0f},
                        bool withRect = true) {
        // The display size has to be set before the panel wakes, since the hidden position is
        // computed from it.
        app.GetPlatform().SetDisplayResolution(display);
        engine::Scene& scene = app.GetScene();
        scene.Build([&] {
            engine::SceneObject& object = scene.CreateObject("Panel");
            if (withRect) {
                rect = &object.AddComponent<engine::RectTransform>();
                rect->anchoredPosition = layoutPosition;
            }
            panel = &object.AddComponent<HideShowRectTransform>();
            // Running inside Build, this can still change settings that the panel reads on waking,
            // such as hidePosition and startHidden.
            if (configure) configure(*panel);
        });
    }

    Vec2 Position() const { return rect->anchoredPosition; }
};

void ExpectAt(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-2f);
    EXPECT_NEAR(actual.y, expected.y, 1e-2f);
}

}  // namespace

// The offset is twice the display's size along the side's axis and 0 along the other: 801 by 333
// gives 1602 for Right and 666 for Top. The layout position of 7, 9 plays no part in it.
TEST(HideShowRectTransform, HiddenPositionIsTwiceTheDisplayOffItsSide) {
    struct Case {
        HidePosition side;
        engine::Resolution display;
        Vec2 hidden;
    };
    for (const Case& c :
         {Case{HidePosition::Left, {1920, 1080}, {-3840, 0}}, Case{HidePosition::Bottom, {1920, 1080}, {0, -2160}},
          Case{HidePosition::Top, {1920, 1080}, {0, 2160}}, Case{HidePosition::Right, {1920, 1080}, {3840, 0}},
          Case{HidePosition::Top, {801, 333}, {0, 666}}, Case{HidePosition::Right, {801, 333}, {1602, 0}}}) {
        SCOPED_TRACE(static_cast<int>(c.side));
        PanelScene s([&](HideShowRectTransform& p) { p.hidePosition = c.side; }, c.display);
        ExpectAt(s.panel->m_HiddenPosition, c.hidden);
        ExpectAt(s.Position(), c.hidden);  // starts hidden by default, with no slide
        EXPECT_EQ(s.panel->m_RectTransform.Get(), s.rect);
        EXPECT_EQ(s.app.GetScene().Tweens().ActiveCount(), 0);
    }
}

TEST(HideShowRectTransform, TweenIdIsMadeUniquePerPanel) {
    PanelScene a;
    PanelScene b;
    EXPECT_THAT(a.panel->tweenId, ::testing::MatchesRegex("hideShowId_[a-z0-9]{16}"));
    EXPECT_NE(a.panel->tweenId, b.panel->tweenId);

    a.panel->Show();
    // Kill returns the number of tweens it stopped, so 1 shows that Show made a single tween and
    // tagged it with this id.
    EXPECT_EQ(a.app.GetScene().Tweens().Kill(a.panel->tweenId), 1) << "the slide carries the panel's id";
}

// With startHidden off, waking leaves the rectangle where the layout put it, and a second of
// frames does not move it. The hidden position is still computed, ready for the first Hide.
TEST(HideShowRectTransform, NotStartingHiddenKeepsTheLayoutPositionUntilTheFirstHide) {
    PanelScene s([](HideShowRectTransform& p) {
        p.startHidden = false;
        p.hidePosition = HidePosition::Left;
        p.animateTime = 0.5f;
    });
    s.app.AdvanceSeconds(1.0f);
    ExpectAt(s.Position(), {7, 9});
    s.panel->Hide();
    s.app.AdvanceSeconds(0.5f);
    ExpectAt(s.Position(), {-3840, 0});
}

// The show case waits until 0.25 s, is halfway at 0.5 s and ends at 0.75 s; the hide case does so
// at 0.4, 0.65 and 0.9 s. Linear easing makes the midpoint a plain average: between 100, 50 and 0,
// -2160 it is 50, -1055 in both directions.
TEST(HideShowRectTransform, SlidesCallBackOnceAfterDelayPlusDuration) {
    struct Case {
        const char* name;
        bool show;
        float delay;
        Vec2 end;
    };
    for (const Case& c : {Case{"show", true, 0.25f, {100, 50}}, Case{"hide", false, 0.4f, {0, -2160}}}) {
        SCOPED_TRACE(c.name);
        PanelScene s([](HideShowRectTransform& p) {
            p.visiblePosition = {100, 50};
            p.animateTime = 0.5f;
            p.showDelay = 0.25f;
            p.hideDelay = 0.4f;
            p.ease = engine::Ease::Linear;
        });
        // Setting the position directly spares the hide case a Show first, because a slide starts
        // from wherever the rectangle is.
        if (!c.show) s.rect->anchoredPosition = {100, 50};  // as if shown
        const Vec2 start = s.Position();
        int calls = 0;
        const auto callback = [&calls] { ++calls; };
        c.show ? s.panel->Show(callback) : s.panel->Hide(callback);

        s.app.Step(Frames(c.delay));
        ExpectAt(s.Position(), start);  // still waiting out the delay
        s.app.Step(Frames(0.25f));
        ExpectAt(s.Position(), (start + c.end) * 0.5f);
        // Stops one frame short of the end, so the single step below pins the callback to the very
        // last frame.
        s.app.Step(Frames(0.25f) - 1);
        EXPECT_EQ(calls, 0);
        s.app.Step(1);
        EXPECT_EQ(calls, 1);
        ExpectAt(s.Position(), c.end);
        // Another second of frames shows that the callback is not repeated.
        s.app.Step(Frames(1.0f));
        EXPECT_EQ(calls, 1);
    }
}

TEST(HideShowRectTransform, SlideWithoutCallbackStillMoves) {
    PanelScene s([](HideShowRectTransform& p) {
        p.visiblePosition = {3, 4};
        p.animateTime = 0.2f;
    });
    s.panel->Show();
    s.app.AdvanceSeconds(0.2f);
    ExpectAt(s.Position(), {3, 4});
    EXPECT_EQ(s.app.GetScene().Tweens().ActiveCount(), 0);
}

TEST(HideShowRectTransform, UnknownSideKeepsTheHiddenPositionItWasGiven) {
    const auto unknown = static_cast<HidePosition>(7);
    {
        // The log is created before the scene so that it also catches messages written while the
        // panel wakes.
        test::QuietLog log;
        PanelScene s([&](HideShowRectTransform& p) {
            p.hidePosition = unknown;
            p.m_HiddenPosition = {5, -6};
        });
        ExpectAt(s.panel->m_HiddenPosition, {5, -6});
        ExpectAt(s.Position(), {5, -6});
        // A hidden position that was set beforehand is enough, so no warning is logged for the
        // unknown side.
        EXPECT_THAT(log.Texts(), ::testing::IsEmpty());
    }
    {
        test::QuietLog log;
        PanelScene s([&](HideShowRectTransform& p) {
            p.hidePosition = unknown;
            p.startHidden = false;
            p.animateTime = 0.1f;
        });
        // Here the hidden position was left at its default, the origin, and waking logs exactly
        // one message about it.
        EXPECT_THAT(log.Texts(), ::testing::ElementsAre("No HiddenPosition or HidePosition set, suss it out m8."));
        s.panel->Hide();  // and otherwise works, hiding to the origin
        s.app.AdvanceSeconds(0.1f);
        ExpectAt(s.Position(), {0, 0});
    }
}

TEST(HideShowRectTransform, WithoutItsRectangleShowAndHideDoNothing) {
    for (const bool rectRemovedLater : {false, true}) {
        SCOPED_TRACE(rectRemovedLater ? "rectangle destroyed after waking" : "no rectangle at all");
        PanelScene s({}, {1920, 1080}, {}, /*withRect=*/rectRemovedLater);
        // From here on s.rect dangles, so the checks use only the tween count and the callback
        // count.
        if (rectRemovedLater) s.app.GetScene().DestroyImmediate(*s.rect);
        int calls = 0;
        // The callbacks are dropped, not run at once, so a caller cannot count on being called
        // back when there is no rectangle.
        s.panel->Show([&calls] { ++calls; });
        s.panel->Hide([&calls] { ++calls; });
        EXPECT_EQ(s.app.GetScene().Tweens().ActiveCount(), 0);
        s.app.AdvanceSeconds(1.0f);
        EXPECT_EQ(calls, 0);
    }
}

TEST(HideShowRectTransform, SlideDiesWithItsRectangleWithoutCallingBack) {
    PanelScene s([](HideShowRectTransform& p) { p.animateTime = 0.5f; });
    int calls = 0;
    s.panel->Show([&calls] { ++calls; });
    s.app.AdvanceSeconds(0.25f);
    // Destroys the panel together with the rectangle halfway through the slide. The tween has to
    // end without touching either of them, and s.rect and s.panel must not be used afterwards.
    s.app.GetScene().DestroyImmediate(s.rect->Owner());
    s.app.AdvanceSeconds(0.5f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(s.app.GetScene().Tweens().ActiveCount(), 0);
}
