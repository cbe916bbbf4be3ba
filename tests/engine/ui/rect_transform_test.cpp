/*
 * Checks where rect transforms land on screen. The fixture owns a 1200x800 canvas; tests hang
 * children below it, set anchors, pivot, position and size delta, and compare ScreenRect with
 * worked-out numbers. Later tests change the canvas scale, the safe area or the hit padding, or do
 * without a canvas. Rects are written as low corner, width and height, with y growing upwards.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <ostream>

#include "engine/headless/headless_backend.h"
#include "engine/render/scene_renderer.h"

using engine::Canvas;
using engine::HeadlessBackend;
using engine::Rect;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;

namespace engine {
// GoogleTest finds this by argument-dependent lookup, so it has to live in the namespace of Rect.
// Failed comparisons then show the four numbers.
static void PrintTo(const Rect& r, std::ostream* os) {
    *os << "{x " << r.x << ", y " << r.y << ", w " << r.width << ", h " << r.height << "}";
}
}  // namespace engine

namespace {

// A 1200x800 canvas whose own anchors are deliberately left centred: the
// canvas still covers the screen.
class RectTransformTest : public ::testing::Test {
protected:
    RectTransformTest()
        : root(app.GetScene().CreateObject("canvas")),
          canvas(root.AddComponent<Canvas>()),
          rootRect(root.AddComponent<RectTransform>()) {
        canvas.screenSize = {1200, 800};
    }

    // The child keeps its default anchors and pivot, which tests that set neither take to be the
    // centre of the parent.
    RectTransform& AddChild(SceneObject& parent) {
        return app.GetScene().CreateObject("child", &parent).AddComponent<RectTransform>();
    }

    // The declaration order matters: root comes from app, and the two components are added to
    // root.
    HeadlessBackend app;
    SceneObject& root;
    Canvas& canvas;
    RectTransform& rootRect;
};

struct PlacementCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect expected;
};

// Size is the anchored span plus sizeDelta. With margins, the width is 1200 - 40 = 1160, centred
// on 600, so the left edge is 600 - 580 = 20. In the top-left row the anchor is (0, 800), the
// position moves the pivot to (10, 790), and as the pivot is the box's own top, its low edge is
// 790 - 100 = 690.
const PlacementCase kUnderCanvas[] = {
    {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}, {0, 0, 1200, 800}},
    {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-40, -20}, {20, 10, 1160, 780}},
    {"stretched and moved", {0, 0}, {1, 1}, {0.5f, 0.5f}, {10, -5}, {-40, -20}, {30, 5, 1160, 780}},
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 50}, {300, 100}, {450, 400, 300, 100}},
    {"top-left corner, pivot at its own top-left", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {200, 100}, {10, 690, 200, 100}},
    {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {}, {0, 60}, {0, 0, 1200, 60}},
    {"anchored area of a quarter", {0.25f, 0.25f}, {0.75f, 0.75f}, {0.5f, 0.5f}, {}, {}, {300, 200, 600, 400}},
};

TEST_F(RectTransformTest, PlacesChildrenOfTheCanvas) {
    for (const PlacementCase& c : kUnderCanvas) {
        // Children of earlier rows stay under the canvas, so this also relies on siblings not
        // shifting one another.
        RectTransform& r = AddChild(root);
        r.SetAnchors(c.anchorMin, c.anchorMax);
        r.pivot = c.pivot;
        r.anchoredPosition = c.position;
        r.sizeDelta = c.sizeDelta;
        EXPECT_EQ(r.ScreenRect(), c.expected) << c.name;
    }
}

TEST_F(RectTransformTest, CanvasCoversTheScreenWhateverItsAnchors) {
    rootRect.sizeDelta = {10, 10};
    rootRect.anchoredPosition = {5, 5};
    EXPECT_EQ(rootRect.ScreenRect(), (Rect{0, 0, 1200, 800}));
}

TEST_F(RectTransformTest, NestedElementsFollowTheirParentAndTheScreen) {
    RectTransform& panel = AddChild(root);
    panel.sizeDelta = {400, 200};  // centred: (400, 300) to (800, 500)

    // A plain grouping object in between is looked through.
    SceneObject& group = app.GetScene().CreateObject("group", &panel.Owner());
    RectTransform& edge = AddChild(group);
    // Anchored to the panel's right side, x 800 and y 300 to 500. With the pivot on its right
    // edge, the 50 wide box reaches left to 750.
    edge.SetAnchors({1, 0}, {1, 1});
    edge.pivot = {1, 0.5f};
    edge.sizeDelta = {50, 0};
    EXPECT_EQ(edge.ScreenRect(), (Rect{750, 300, 50, 200}));

    RectTransform& filler = AddChild(edge.Owner());
    filler.Stretch();
    // On a stretched rect a negative delta is an inset, shared by both sides: 50 - 10 = 40 wide,
    // starting 5 further in at 755.
    filler.sizeDelta = {-10, -10};
    EXPECT_EQ(filler.ScreenRect(), (Rect{755, 305, 40, 190}));

    // Nothing is cached: a new screen size shows straight away.
    canvas.screenSize = {1000, 600};
    // The panel is now centred on (500, 300) and ends at x 700, which puts the left edge at 650.
    EXPECT_EQ(edge.ScreenRect(), (Rect{650, 200, 50, 200}));
}

TEST_F(RectTransformTest, ScaleFactorScalesOffsetsButNotAnchors) {
    canvas.scaleFactor = 2.0f;
    RectTransform& box = AddChild(root);
    box.sizeDelta = {100, 50};
    box.anchoredPosition = {10, 0};
    // Offsets double while the anchor stays at the screen centre: 600 + 10 * 2 - 200 / 2 = 520.
    EXPECT_EQ(box.ScreenRect(), (Rect{520, 350, 200, 100}));
    EXPECT_EQ(box.ScaleFactor(), 2.0f);

    RectTransform& inset = AddChild(box.Owner());
    inset.Stretch();
    inset.sizeDelta = {-20, -20};
    // The parent's 200x100 is already scaled, so the factor applies to the delta alone: 200 - 40 =
    // 160 wide, starting 20 further in at 540.
    EXPECT_EQ(inset.ScreenRect(), (Rect{540, 370, 160, 60}));
}

// A phone's cut-outs: the insets shrink what a safe-area canvas lays out in,
// its scale fits the layout in what is left, and marked children still fill
// the screen.
TEST_F(RectTransformTest, ASafeAreaCanvasKeepsItsLayoutClearOfTheInsets) {
    // Same as the screen size, so the scale is 1 without insets and a smaller corner box can be
    // put down to the safe area.
    canvas.referenceResolution = {1200, 800};
    RectTransform& corner = AddChild(root);
    corner.SetAnchors({0, 0}, {0, 0});
    corner.pivot = {0, 0};
    corner.sizeDelta = {100, 100};
    RectTransform& shade = AddChild(root);
    shade.Stretch();
    shade.ignoreSafeArea = true;

    // Left, right, top, bottom. What remains is 1200 - 120 - 60 = 1020 wide and 800 - 40 = 760
    // high. The width is the tighter fit, 0.85 against 0.95, so the 100 unit corner becomes 85.
    const engine::Insets notch{120, 60, 0, 40};
    const struct {
        bool fit;
        engine::Insets insets;
        Rect corner;
        Rect area;
    } cases[] = {
        {false, notch, {0, 0, 100, 100}, {0, 0, 1200, 800}},  // a canvas that does not fit keeps the whole screen
        {true, {}, {0, 0, 100, 100}, {0, 0, 1200, 800}},
        {true, notch, {120, 40, 85, 85}, {120, 40, 1020, 760}},       // scale 0.85: 1020 / 1200
        {true, {5000, 0, 0, 0}, {1200, 0, 1, 1}, {1200, 0, 0, 800}},  // a bad report: an empty area, no crash
    };
    for (const auto& c : cases) {
        canvas.fitSafeArea = c.fit;
        // The rows share one canvas, so this call has to replace the scale and area that the row
        // before left behind.
        engine::PrepareScreen(app.GetScene(), {1200, 800}, c.insets);
        SCOPED_TRACE(testing::Message() << "fit " << c.fit << ", left inset " << c.insets.left);
        EXPECT_EQ(canvas.ScreenRect(), c.area);
        EXPECT_EQ(corner.ScreenRect(), c.corner);
        EXPECT_EQ(shade.ScreenRect(), (Rect{0, 0, 1200, 800}));
    }
}

TEST_F(RectTransformTest, HitPaddingGrowsWherePointersLandInCanvasUnits) {
    canvas.scaleFactor = 2.0f;
    RectTransform& pad = AddChild(root);
    pad.SetAnchors({0, 0}, {0, 0});
    pad.pivot = {0, 0};
    pad.anchoredPosition = {10, 10};
    pad.sizeDelta = {100, 100};  // (20, 20) to (220, 220)
    EXPECT_EQ(pad.HitRect(), pad.ScreenRect());
    pad.hitPadding = {10, 5, 100, 10};  // left, right, top, bottom
    EXPECT_EQ(pad.ScreenRect(), (Rect{20, 20, 200, 200})) << "the drawn box stays";
    // The padding is scaled by 2 as well: the left and bottom 10 move the corner from 20 to 0, the
    // width is 200 + 20 + 10 = 230 and the height 200 + 200 + 20 = 420.
    EXPECT_EQ(pad.HitRect(), (Rect{0, 0, 230, 420}));
}

TEST(RectTransformNoCanvas, PlacesAgainstAnEmptyRectAtTheOrigin) {
    HeadlessBackend app;
    auto& r = app.GetScene().CreateObject("loose").AddComponent<RectTransform>();
    r.Stretch();
    EXPECT_EQ(r.ScreenRect(), (Rect{}));
    r.sizeDelta = {20, 10};
    // Stretched over an empty rect, the delta is the whole size, centred on the origin.
    EXPECT_EQ(r.ScreenRect(), (Rect{-10, -5, 20, 10}));
    EXPECT_EQ(r.ScaleFactor(), 1.0f);

    // Has no owning object, hence no parents to look through, and must still give a rect.
    RectTransform unowned;
    unowned.sizeDelta = {4, 2};
    EXPECT_EQ(unowned.ScreenRect(), (Rect{-2, -1, 4, 2}));
}

// With half-open edges, boxes that touch do not share a point: x 40 is outside this box and would
// belong to a neighbour starting there.
TEST(RectContains, TakesLowEdgesAndLeavesHighEdges) {
    const Rect r{10, 20, 30, 40};
    EXPECT_TRUE(r.Contains({10, 20}));
    EXPECT_TRUE(r.Contains({39.9f, 59.9f}));
    EXPECT_FALSE(r.Contains({40, 30}));
    EXPECT_FALSE(r.Contains({20, 60}));
    EXPECT_FALSE(r.Contains({9.9f, 30}));
    EXPECT_FALSE((Rect{0, 0, 0, 10}).Contains({0, 5}));  // empty boxes hold nothing
}

}  // namespace
