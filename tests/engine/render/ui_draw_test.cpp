/*
 * Checks the draw list built from canvases and the images, plain boxes and labels below them, on a
 * headless backend. Each test builds a small scene, lets PrepareScreen hand the screen size to
 * canvases and cameras, and then has BuildDrawList turn the scene into commands whose order, place
 * and size are compared. Layout is given in canvas units with y counting up from the bottom, while
 * commands hold pixels with y counting down from the top, so the expected y values include that
 * flip.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/headless/headless_backend.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"

namespace engine {
namespace {

class UiDraw : public testing::Test {
protected:
    UiDraw() : scene(backend.GetScene()) {}

    // The stretched rect makes the canvas cover the whole screen, so a Box placed directly under
    // it measures from the screen's bottom-left corner.
    SceneObject& MakeCanvas(const std::string& name, int order = 0) {
        SceneObject& object = scene.CreateObject(name);
        object.AddComponent<Canvas>().sortingOrder = order;
        object.AddComponent<RectTransform>().Stretch();
        return object;
    }

    // A fixed-size box with its bottom-left corner at `at` (canvas units).
    RectTransform& Box(SceneObject& parent, const std::string& name, Vec2 at, Vec2 size) {
        RectTransform& rect = scene.CreateObject(name, &parent).AddComponent<RectTransform>();
        // With both anchors and the pivot at the bottom-left, anchoredPosition is the corner of
        // the box itself and sizeDelta is its full size, which keeps the expected numbers easy to
        // work out.
        rect.SetAnchors({0, 0}, {0, 0});
        rect.pivot = {0, 0};
        rect.anchoredPosition = at;
        rect.sizeDelta = size;
        return rect;
    }

    Image& AddImage(RectTransform& rect, const std::string& image) {
        Image& made = rect.Owner().AddComponent<Image>();
        made.image = image;
        return made;
    }

    DrawList Draw(Vec2 screen = {1200.0f, 800.0f}) {
        // Has to come before the build, since it sets the canvas scale that box and text sizes are
        // multiplied by.
        PrepareScreen(scene, screen);
        DrawList list;
        BuildDrawList(scene, list);
        return list;
    }

    // Declared before scene, because members are initialised in declaration order and scene refers
    // to an object obtained from the backend.
    HeadlessBackend backend;
    Scene& scene;
};

// Flattens the list in draw order, so one comparison checks both what was drawn and in which
// order. The prefix tells a label from an image of the same name.
std::vector<std::string> Names(const DrawList& list) {
    std::vector<std::string> names;
    for (const DrawCommand& c : list.Commands()) {
        if (c.kind == DrawCommand::Kind::Image) names.push_back(list.Image(c).image);
        if (c.kind == DrawCommand::Kind::Text) names.push_back("text:" + list.Text(c).utf8);
        if (c.kind == DrawCommand::Kind::Rect) names.push_back("rect");
    }
    return names;
}

TEST_F(UiDraw, ReferenceResolutionScalesToTheTighterSide) {
    SceneObject& ui = MakeCanvas("UI");
    Canvas& canvas = *ui.GetComponent<Canvas>();
    canvas.referenceResolution = {1200.0f, 800.0f};
    Canvas& fixed = *MakeCanvas("Fixed").GetComponent<Canvas>();
    fixed.scaleFactor = 2.0f;
    Camera& camera = scene.CreateObject("Camera").AddComponent<Camera>();

    // The scale is the smaller of width / 1200 and height / 800. For 844x390 that is min(0.703,
    // 0.4875) = 0.4875, and for 1920x1080 it is min(1.6, 1.35) = 1.35.
    const struct {
        Vec2 screen;
        float scale;
    } cases[] = {{{1200, 800}, 1.0f}, {{844, 390}, 0.4875f}, {{2400, 800}, 1.0f},
                 {{600, 800}, 0.5f},  {{1920, 1080}, 1.35f}, {{390, 844}, 0.325f}};
    for (const auto& c : cases) {
        PrepareScreen(scene, c.screen);
        EXPECT_FLOAT_EQ(canvas.scaleFactor, c.scale) << c.screen.x << "x" << c.screen.y;
        EXPECT_EQ(canvas.screenSize, c.screen);
        EXPECT_EQ(ui.GetComponent<RectTransform>()->ScreenRect(), (Rect{0, 0, c.screen.x, c.screen.y}));
        EXPECT_EQ(camera.screenSize, c.screen);
        EXPECT_EQ(fixed.scaleFactor, 2.0f) << "a canvas with no reference keeps its own scale";
    }
}

TEST_F(UiDraw, CanvasesDrawAfterTheWorldBySortingOrderBackdropsBefore) {
    scene.CreateObject("Camera").AddComponent<Camera>();
    // The canvases are made with orders 5, -3, 1, 5, so creation order alone can't give the
    // expected list; it decides just the tie between the two at 5. The negative order is what puts
    // the backdrop before the world.
    SceneObject& high = MakeCanvas("High", 5);
    AddImage(Box(high, "a", {0, 0}, {10, 10}), "high-first");
    SceneObject& backdrop = MakeCanvas("Backdrop", -3);
    AddImage(Box(backdrop, "d", {0, 0}, {10, 10}), "backdrop");
    SceneObject& low = MakeCanvas("Low", 1);
    AddImage(Box(low, "b", {0, 0}, {10, 10}), "low");
    SceneObject& alsoHigh = MakeCanvas("AlsoHigh", 5);
    AddImage(Box(alsoHigh, "c", {0, 0}, {10, 10}), "high-second");
    SceneObject& world = scene.CreateObject("Sprite");
    world.AddComponent<SpriteRenderer>().image = "world";
    world.GetComponent<SpriteRenderer>()->sortingOrder = 100;  // world orders never reach the UI

    EXPECT_EQ(Names(Draw()), (std::vector<std::string>{"backdrop", "world", "low", "high-first", "high-second"}));

    high.SetActive(false);
    EXPECT_EQ(Names(Draw()), (std::vector<std::string>{"backdrop", "world", "low", "high-second"}));
}

TEST_F(UiDraw, ElementsDrawInHierarchyOrderWithTopLeftOrigin) {
    SceneObject& ui = MakeCanvas("UI");
    ui.GetComponent<Canvas>()->referenceResolution = {1200.0f, 800.0f};
    // Spans x 100..300 and y 50..150, and the corners of its children are added to (100, 50).
    RectTransform& panel = Box(ui, "Panel", {100, 50}, {200, 100});
    AddImage(panel, "panel").color = {1, 0, 0, 0.5f};
    // The corner lands at (110, 60) and the top at 60 + 40 = 100, which is screen y 800 - 100 =
    // 700.
    RectTransform& label = Box(panel.Owner(), "Label", {10, 10}, {180, 40});
    TextLabel& text = label.Owner().AddComponent<TextLabel>();
    text.text = "Hi";
    text.fontSize = 20.0f;
    // The box spans x 100..180 and y 50..90, so its centre (140, 70) is (140, 730) on screen.
    // Keeping the aspect cuts the width from 80 to the height of 40 without moving the centre.
    RectTransform& icon = Box(panel.Owner(), "Icon", {0, 0}, {80, 40});
    AddImage(icon, "icon").preserveAspect = true;
    RectTransform& plain = Box(ui, "Plain", {0, 700}, {1200, 100});
    // No image is named, so the box becomes a plain rectangle command. Its centre at UI y 750 is
    // screen y 50.
    plain.Owner().AddComponent<Image>().color = {0, 0, 1, 1};
    RectTransform& hidden = Box(ui, "Hidden", {0, 0}, {10, 10});
    AddImage(hidden, "hidden").SetEnabled(false);

    const DrawList list = Draw();
    ASSERT_EQ(Names(list), (std::vector<std::string>{"panel", "text:Hi", "icon", "rect"}));
    EXPECT_EQ(list.ScreenSize(), (Vec2{1200.0f, 800.0f})) << "with no camera the canvas gives the size";
    const auto& commands = list.Commands();
    const DrawImage& p = list.Image(commands[0]);
    EXPECT_EQ(p.center, (Vec2{200.0f, 700.0f}));  // UI y 50..150 is screen y 650..750
    EXPECT_EQ(p.size, (Vec2{200.0f, 100.0f}));
    EXPECT_EQ(p.tint, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(p.angle, 0.0f);
    const DrawText& t = list.Text(commands[1]);
    EXPECT_EQ(t.pixelSize, 20.0f);
    EXPECT_EQ(t.topLeft, (Vec2{110.0f, 700.0f})) << "the label's top is at UI y 100";
    const DrawImage& i = list.Image(commands[2]);
    EXPECT_EQ(i.center, (Vec2{140.0f, 730.0f}));
    EXPECT_EQ(i.size, (Vec2{40.0f, 40.0f})) << "kept square, centred";
    const DrawRect& r = list.Rectangle(commands[3]);
    EXPECT_EQ(r.center, (Vec2{600.0f, 50.0f}));
    EXPECT_EQ(r.size, (Vec2{1200.0f, 100.0f}));
    EXPECT_EQ(r.color, (Color{0, 0, 1, 1}));

    // Half the reference size: boxes and text halve too.
    const DrawList half = Draw({600.0f, 400.0f});
    // Stops the test before the indexing below could run past the list. The flip now uses the new
    // height: the panel's centre at UI y 100 scales to 50, and 400 - 50 = 350.
    ASSERT_EQ(half.Size(), 4u);
    EXPECT_EQ(half.Image(half.Commands()[0]).center, (Vec2{100.0f, 350.0f}));
    EXPECT_EQ(half.Image(half.Commands()[0]).size, (Vec2{100.0f, 50.0f}));
    EXPECT_EQ(half.Text(half.Commands()[1]).pixelSize, 10.0f);
}

// A disabled canvas is a disabled component: its UI goes with it, rather than
// its labels turning up in the world.
TEST_F(UiDraw, DisabledCanvasDrawsNothing) {
    // With a camera in the scene, a label cut off from its canvas would have a way to be drawn as
    // world text, so an empty list really shows that it was left out.
    scene.CreateObject("Camera").AddComponent<Camera>();
    SceneObject& ui = MakeCanvas("UI");
    RectTransform& label = Box(ui, "Label", {0, 0}, {400, 100});
    label.Owner().AddComponent<TextLabel>().text = "menu";
    AddImage(Box(ui, "Icon", {0, 0}, {10, 10}), "icon");
    ASSERT_EQ(Names(Draw()), (std::vector<std::string>{"text:menu", "icon"}));

    ui.GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(Names(Draw()), std::vector<std::string>{});
}

// Games reuse one list every frame: what was drawn last frame must not
// linger, and components of classes derived from the drawn ones still draw.
TEST_F(UiDraw, ARebuiltListHoldsOnlyThisFrame) {
    // Adds nothing to Image, so it is drawn only if the search for components accepts derived
    // types too.
    struct Badge : Image {};
    SceneObject& ui = MakeCanvas("UI");
    Image& panel = AddImage(Box(ui, "Panel", {0, 0}, {100, 100}), "panels/a-name-longer-than-a-small-string");
    RectTransform& label = Box(ui, "Label", {0, 0}, {1200, 100});
    TextLabel& text = label.Owner().AddComponent<TextLabel>();
    text.text = "a label long enough to need storage of its own";
    DrawList list;
    PrepareScreen(scene, {1200.0f, 800.0f});
    BuildDrawList(scene, list);
    ASSERT_EQ(Names(list), (std::vector<std::string>{"panels/a-name-longer-than-a-small-string",
                                                     "text:a label long enough to need storage of its own"}));

    panel.SetEnabled(false);
    text.text = "short";
    RectTransform& badge = Box(ui, "Badge", {10, 20}, {30, 30});
    badge.Owner().AddComponent<Badge>().image = "b";
    // The screen has not changed, so PrepareScreen isn't repeated, and the badge made since then
    // must still be laid out. Its centre is (10 + 15, 20 + 15) = (25, 35) in UI units, so screen y
    // is 800 - 35 = 765.
    BuildDrawList(scene, list);
    ASSERT_EQ(Names(list), (std::vector<std::string>{"text:short", "b"}));
    EXPECT_EQ(list.Image(list.Commands()[1]).center, (Vec2{25.0f, 765.0f}));
    EXPECT_EQ(list.Image(list.Commands()[1]).size, (Vec2{30.0f, 30.0f}));
}

}  // namespace
}  // namespace engine
