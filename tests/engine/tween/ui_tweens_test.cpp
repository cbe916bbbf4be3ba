/*
 * Runs the UI tween helpers on a headless backend and reads the component's fields back after
 * simulated time. A table gives, for a position or alpha tween, how to add the component, start
 * the tween and read one float, so a single test body can take every row through halfway, finish,
 * kill and destroy. A second test changes a colour while it fades.
 */
#include "engine/tween/ui_tweens.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/headless/headless_backend.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"

namespace engine {
namespace {

// One case per tween: starts it on a fresh component and reads the value back.
struct UiTweenCase {
    const char* name;
    std::function<Component&(SceneObject&)> add;
    std::function<Tween&(Component&)> start;
    std::function<float(const Component&)> read;
    float from;
    float to;
};

// The end value inside a start lambda has to agree with the row's last number, and the number
// before it with the fresh component's default. The halfway check is worked out from the two: 0 to
// 8 expects 4.
std::vector<UiTweenCase> Cases() {
    return {
        {"anchored position", [](SceneObject& o) -> Component& { return o.AddComponent<RectTransform>(); },
         [](Component& c) -> Tween& {
             return TweenAnchoredPosition(static_cast<RectTransform&>(c), {8, -4}, 1);
         },
         [](const Component& c) { return static_cast<const RectTransform&>(c).anchoredPosition.x; }, 0, 8},
        {"image alpha", [](SceneObject& o) -> Component& { return o.AddComponent<Image>(); },
         [](Component& c) -> Tween& { return TweenAlpha(static_cast<Image&>(c), 0.0f, 1); },
         [](const Component& c) { return static_cast<const Image&>(c).color.a; }, 1, 0},
        {"label alpha", [](SceneObject& o) -> Component& { return o.AddComponent<TextLabel>(); },
         [](Component& c) -> Tween& { return TweenAlpha(static_cast<TextLabel&>(c), 0.0f, 1); },
         [](const Component& c) { return static_cast<const TextLabel&>(c).color.a; }, 1, 0},
    };
}

TEST(UiTweens, MoveTheirValueAndDieWithTheirComponent) {
    for (const UiTweenCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        HeadlessBackend app;
        Scene& scene = app.GetScene();
        SceneObject& object = scene.CreateObject("Ui");
        Component& component = c.add(object);
        int calls = 0;
        // Linear easing makes the value after half of the one-second duration the plain mean of
        // from and to.
        c.start(component).SetEase(Ease::Linear).OnComplete([&calls] { ++calls; });
        app.AdvanceSeconds(0.5f);
        EXPECT_NEAR(c.read(component), (c.from + c.to) * 0.5f, 1e-3f);
        app.AdvanceSeconds(0.5f);
        EXPECT_FLOAT_EQ(c.read(component), c.to);
        EXPECT_EQ(calls, 1);

        c.start(component);
        // A count of one also shows that the tween which finished above is no longer held.
        EXPECT_EQ(scene.Tweens().KillByTarget(&component), 1) << "targets the component";
        c.start(component).OnComplete([&calls] { ++calls; });
        // Destroyed mid-tween, the component takes its tween along without running the callback,
        // so calls stays at 1.
        scene.DestroyImmediate(component);
        app.AdvanceSeconds(1.0f);
        EXPECT_EQ(scene.Tweens().ActiveCount(), 0);
        EXPECT_EQ(calls, 1);
    }
}

TEST(UiTweens, AlphaFadesLeaveTheTintAlone) {
    HeadlessBackend app;
    Image& image = app.GetScene().CreateObject("Ui").AddComponent<Image>();
    image.color = {0.2f, 0.4f, 0.6f, 1.0f};
    TweenAlpha(image, 0.0f, 1.0f);
    app.AdvanceSeconds(0.25f);
    // A fade that wrote back a whole saved colour would put red back to 0.2.
    image.color.r = 0.9f;  // retinted mid-fade
    app.AdvanceSeconds(0.75f);
    EXPECT_EQ(image.color, (Color{0.9f, 0.4f, 0.6f, 0.0f}));
}

}  // namespace
}  // namespace engine
