/*
 * Checks how sprites, tile grids and world text become draw commands through a camera: their place
 * and angle, the order they are drawn in, their tint, and what is left out. The fixture prepares a
 * 1200x800 screen once, and tests then change the scene and rebuild the list, since a build reads
 * the current positions, zoom and flags. Two tests make a backend of their own to control the
 * screen and camera fully, and check that tile edges land on whole pixels. The grouping test
 * instead keeps one list over many builds, because a group depends on what earlier frames looked
 * like.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/grid/grid_layer.h"
#include "engine/headless/headless_backend.h"
#include "engine/math/quat.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/grid_renderer.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"

namespace engine {
namespace {

// A scene with one camera; objects are added and woken one by one, no frame
// needed to draw them.
class WorldDraw : public testing::Test {
protected:
    // The initialisers depend on each other: the scene comes from the backend and the camera is
    // made in the scene, so the three members must stay declared in that order. At this screen
    // height the default camera shows 10 units, which gives 80 pixels a unit.
    WorldDraw() : scene(backend.GetScene()), camera(scene.CreateObject("Camera").AddComponent<Camera>()) {
        PrepareScreen(scene, {1200.0f, 800.0f});
    }

    // PrepareScreen isn't called here, so a test that needs another screen size has to call it
    // itself. Each call starts from an empty list and carries nothing over from an earlier one.
    DrawList Draw() const {
        DrawList list;
        BuildDrawList(scene, list);
        return list;
    }

    // The object is named after its image, and the position is local, so it counts from the parent
    // when there is one.
    SpriteRenderer& Sprite(const std::string& image, Vec2 at, int order = 0, SceneObject* parent = nullptr) {
        SceneObject& object = scene.CreateObject(image, parent);
        object.SetLocalPosition({at.x, at.y, 0.0f});
        SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>();
        sprite.image = image;
        sprite.sortingOrder = order;
        return sprite;
    }

    GridRenderer& Grid(const std::string& name, int order = 0) {
        SceneObject& object = scene.CreateObject(name);
        // The renderer draws the layer found on its own object, so both components go on the same
        // one; LayerOf relies on this as well.
        object.AddComponent<GridLayer>();
        GridRenderer& renderer = object.AddComponent<GridRenderer>();
        renderer.sortingOrder = order;
        return renderer;
    }

    static GridLayer& LayerOf(GridRenderer& r) { return *r.Owner().GetComponent<GridLayer>(); }

    HeadlessBackend backend;
    Scene& scene;
    Camera& camera;
    // Layers are given the address of a tile, so a tile has to stay alive while a layer that uses
    // it is drawn. The second string is the image name that appears in the draw list.
    const TileAsset floor{"floor", "tiles/floor"};
    const TileAsset arm{"armLine", "tiles/armLine"};
};

std::vector<std::string> ImageNames(const DrawList& list) {
    std::vector<std::string> names;
    for (const DrawCommand& c : list.Commands()) {
        if (c.kind == DrawCommand::Kind::Image) names.push_back(list.Image(c).image);
        if (c.kind == DrawCommand::Kind::Text) names.push_back("text:" + list.Text(c).utf8);
        if (c.kind == DrawCommand::Kind::Rect) names.push_back("rect");
    }
    return names;
}

// Brings an angle into 0..360 so that equal turns compare equal. The remainder keeps the sign of
// its input, hence the correction: -90 stays -90 and becomes 270, while 450 becomes 90.
float Wrapped(float degrees) {
    const float w = std::fmod(degrees, 360.0f);
    return w < 0.0f ? w + 360.0f : w;
}

TEST_F(WorldDraw, CellTurnsBecomeCounterClockwiseAngles) {
    GridRenderer& grid = Grid("Hands");
    GridLayer& layer = LayerOf(grid);
    const float turns[] = {0.0f, 90.0f, 180.0f, 270.0f};
    // One cell for each quarter turn along a row, so command i belongs to cell (i, 0) and can be
    // checked against turns[i].
    for (int i = 0; i < 4; ++i) {
        layer.SetTile({i, 0}, &arm);
        layer.SetOrientation({i, 0}, {0.0f, 0.0f, turns[i]});
    }
    const DrawList list = Draw();
    ASSERT_EQ(list.Size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const DrawImage& image = list.Image(list.Commands()[static_cast<std::size_t>(i)]);
        EXPECT_EQ(image.image, "tiles/armLine");
        EXPECT_NEAR(Wrapped(image.angle), turns[i], 1e-3f) << "cell " << i;
    }
    // A quarter turn takes the cell's +x to +y in the world, which is up the
    // screen: counter-clockwise as the player sees it.
    EXPECT_EQ(layer.GetTransform({1, 0}).TransformPoint({1, 0, 0}).y, 1.0f);
}

// Edges in screen pixels, where y grows downwards: y0 is the top edge and y1 the bottom one.
struct PixelBox {
    float x0, x1, y0, y1;
};

// Every cell of a block drawn at a fractional scale, keyed by cell.
std::map<std::pair<int, int>, PixelBox> CellBoxes(const DrawList& list, int width, int height) {
    std::map<std::pair<int, int>, PixelBox> boxes;
    // Counts commands in step with the cells, so the list must hold this one layer and nothing
    // before it. With a height of 5, cell (2, 3) is command 2 * 5 + 3 = 13.
    std::size_t i = 0;
    for (int x = 0; x < width; ++x) {  // the layer visits x-major
        for (int y = 0; y < height; ++y, ++i) {
            const DrawImage& d = list.Image(list.Commands()[i]);
            boxes[{x, y}] = {d.center.x - d.size.x * 0.5f, d.center.x + d.size.x * 0.5f, d.center.y - d.size.y * 0.5f,
                             d.center.y + d.size.y * 0.5f};
        }
    }
    return boxes;
}

TEST_F(WorldDraw, NeighbouringCellsShareEdgesAtFractionalScales) {
    constexpr int kW = 6, kH = 5;
    // The sizes are picked so that a unit is not a whole number of pixels: 700 / 8.6 is about
    // 81.4, 390 / 5.54 about 70.4 and 800 / 10.6 about 75.5. The offsets of camera and layer put
    // the cell corners between pixels as well.
    const struct {
        Vec2 screen;
        float orthographicSize;
        Vec3 cameraAt;
        Vec3 layerAt;
    } cases[] = {
        {{1000, 700}, 4.3f, {0.37f, -0.21f, 0}, {0, 0, 0}},
        {{844, 390}, 2.77f, {3.1f, 2.45f, 0}, {0.3f, 0.6f, 0}},
        {{1200, 800}, 5.3f, {2.5f, 1.5f, 0}, {-1.25f, 0.75f, 0}},
    };
    for (const auto& c : cases) {
        // A fresh scene for each case, so no camera or layer from an earlier case, or from the
        // fixture, takes part.
        HeadlessBackend other;
        Scene& s = other.GetScene();
        Camera& cam = s.CreateObject("Camera").AddComponent<Camera>();
        cam.orthographicSize = c.orthographicSize;
        cam.Owner().SetLocalPosition(c.cameraAt);
        SceneObject& object = s.CreateObject("Floor");
        object.SetLocalPosition(c.layerAt);
        GridLayer& layer = object.AddComponent<GridLayer>();
        object.AddComponent<GridRenderer>();
        for (int x = 0; x < kW; ++x)
            for (int y = 0; y < kH; ++y) layer.SetTile({x, y}, &floor);
        PrepareScreen(s, c.screen);
        // Guards the test itself: with a whole number of pixels per unit, tiles would meet edge to
        // edge even without rounding.
        ASSERT_NE(std::fmod(cam.PixelsPerUnit(), 1.0f), 0.0f);

        DrawList list;
        BuildDrawList(s, list);
        ASSERT_EQ(list.Size(), static_cast<std::size_t>(kW * kH));
        const auto boxes = CellBoxes(list, kW, kH);
        for (const auto& [cell, box] : boxes) {
            const auto [x, y] = cell;
            SCOPED_TRACE(testing::Message() << "ppu " << cam.PixelsPerUnit() << " cell " << x << "," << y);
            // Exact comparison works here although the values are floats. When both edges are
            // whole, the centre and half size are multiples of 0.5, which a float holds exactly at
            // these sizes.
            EXPECT_EQ(box.x0, std::round(box.x0));
            EXPECT_EQ(box.y0, std::round(box.y0));
            // Within half a pixel of where the cell really is.
            const Vec2 worldMin{c.layerAt.x + static_cast<float>(x), c.layerAt.y + static_cast<float>(y)};
            const Vec2 exact = cam.WorldToScreen(worldMin);
            EXPECT_NEAR(box.x0, exact.x, 0.5f);
            // worldMin is the lower corner of the cell, and low in the world is far down the
            // screen, so it belongs to y1 and not y0.
            EXPECT_NEAR(box.y1, exact.y, 0.5f);
            if (x + 1 < kW) {
                const PixelBox& right = boxes.at({x + 1, y});
                // Sharing an edge means that tile sizes can't all be equal. At about 81.4 pixels a
                // unit some tiles are 81 wide and others 82, and a gap or overlap of even one
                // pixel fails here.
                EXPECT_EQ(box.x1, right.x0);
                EXPECT_EQ(box.y0, right.y0);
                EXPECT_EQ(box.y1, right.y1);
            }
            if (y + 1 < kH) {
                const PixelBox& above = boxes.at({x, y + 1});
                EXPECT_EQ(above.y1, box.y0) << "the cell above sits higher on screen, edge to edge";
                EXPECT_EQ(above.x0, box.x0);
                EXPECT_EQ(above.x1, box.x1);
            }
        }
    }
}

// A slide moves the camera's parent by fractions of a pixel a frame; the
// board must move by whole pixels, every cell alike, or its tiles' rounded
// sizes flicker by a pixel on the way (and a painter meets new sizes).
TEST_F(WorldDraw, ACameraCarriedByItsParentMovesTheBoardByWholePixels) {
    constexpr int kW = 5, kH = 3;
    HeadlessBackend other;
    Scene& s = other.GetScene();
    SceneObject& rig = s.CreateObject("Rig");
    Camera& cam = s.CreateObject("Camera", &rig).AddComponent<Camera>();
    cam.orthographicSize = 2.77f;
    cam.Owner().SetLocalPosition({0.37f, 0.21f, 0.0f});  // its own fit stays exact
    SceneObject& object = s.CreateObject("Floor");
    GridLayer& layer = object.AddComponent<GridLayer>();
    object.AddComponent<GridRenderer>();
    for (int x = 0; x < kW; ++x)
        for (int y = 0; y < kH; ++y) layer.SetTile({x, y}, &floor);
    PrepareScreen(s, {844.0f, 390.0f});
    // Moves just the rig and rebuilds. PrepareScreen isn't run again, so the list has to follow
    // the parent's new position without it.
    const auto boxesWithRigAt = [&](float x) {
        rig.SetLocalPosition({x, 0.0f, 0.0f});
        DrawList list;
        BuildDrawList(s, list);
        return CellBoxes(list, kW, kH);
    };
    const auto rest = boxesWithRigAt(0.0f);
    // Read while the rig is still at 0, before the loop moves it. The screen's middle is 844 / 2 =
    // 422, and 0.37 units at about 70.4 pixels each put the world origin about 26 pixels left of
    // it.
    const Vec2 exact = cam.WorldToScreen({0.0f, 0.0f});
    EXPECT_NEAR(exact.x, 422.0f - 0.37f * cam.PixelsPerUnit(), 1e-3f) << "at rest the view is where the fit put it";
    for (const float x : {0.013f, 0.5f, 3.71f, 12.345f, 25.0f}) {
        SCOPED_TRACE(testing::Message() << "rig at " << x);
        const auto moved = boxesWithRigAt(x);
        // One cell gives the shift for the whole board, and the loop below holds every other cell
        // to the same number.
        const float shift = moved.at({0, 0}).x0 - rest.at({0, 0}).x0;
        EXPECT_EQ(shift, std::round(shift));
        // The camera goes right, so the board goes left. For 0.013 units the true shift is about
        // -0.92 pixels, and the only whole number within half a pixel of that is -1.
        EXPECT_NEAR(shift, -x * cam.PixelsPerUnit(), 0.5f);
        for (const auto& [cell, box] : moved) {
            const PixelBox& was = rest.at(cell);
            EXPECT_EQ(box.x0 - was.x0, shift);
            // The width at rest must survive the move. Rounding each edge afresh at every position
            // could turn an 70 pixel tile into a 71 pixel one.
            EXPECT_EQ(box.x1 - box.x0, was.x1 - was.x0);
            EXPECT_EQ(box.y0, was.y0);
        }
    }
}

TEST_F(WorldDraw, WorldUpIsScreenUp) {
    // 800 pixels for 10 units: 80 a unit, the camera's object at the centre.
    camera.Owner().SetLocalPosition({1.0f, -1.0f, -10.0f});
    // Seen from the camera at (1, -1) this is 1 unit right and 2 up: x = 600 + 80 = 680 and y =
    // 400 - 160 = 240. The one below is 2 units down, at y = 400 + 160 = 560.
    SpriteRenderer& high = Sprite("high", {2.0f, 1.0f});
    Sprite("low", {2.0f, -3.0f});
    high.Owner().SetLocalScale({2.0f, 0.5f, 1.0f});
    // Size and object scale multiply: 1.5 * 2 * 80 = 240 pixels wide and 1 * 0.5 * 80 = 40 tall.
    high.size = {1.5f, 1.0f};

    const DrawList list = Draw();
    ASSERT_EQ(list.Size(), 2u);
    const DrawImage& a = list.Image(list.Commands()[0]);
    const DrawImage& b = list.Image(list.Commands()[1]);
    EXPECT_EQ(a.center, (Vec2{680.0f, 240.0f}));
    EXPECT_EQ(b.center, (Vec2{680.0f, 560.0f}));
    EXPECT_EQ(a.size, (Vec2{240.0f, 40.0f}));
    EXPECT_EQ(list.ScreenSize(), (Vec2{1200.0f, 800.0f}));
    EXPECT_EQ(list.ClearColor(), camera.backgroundColor);

    // The way back from the first sprite's pixel must give its world position again, with a small
    // tolerance for the division.
    const Vec2 back = camera.ScreenToWorld({680.0f, 240.0f});
    EXPECT_NEAR(back.x, 2.0f, 1e-4f);
    EXPECT_NEAR(back.y, 1.0f, 1e-4f);
    EXPECT_EQ(camera.WorldToUi({2.0f, 1.0f}), (Vec2{680.0f, 560.0f})) << "UI pixels count up from the bottom";
}

TEST_F(WorldDraw, SpriteTurnsWithItsObject) {
    SpriteRenderer& s = Sprite("turned", {0.0f, 0.0f});
    s.Owner().SetLocalRotation(Quat::FromEuler({0.0f, 0.0f, 30.0f}));
    const DrawList list = Draw();
    ASSERT_EQ(list.Size(), 1u);
    EXPECT_NEAR(Wrapped(list.Image(list.Commands()[0]).angle), 30.0f, 1e-3f);
}

TEST_F(WorldDraw, SortingOrderSpansLayersSpritesAndWorldText) {
    Sprite("sprite5", {0, 0}, 5);
    GridRenderer& grid = Grid("Floor", 0);
    LayerOf(grid).SetTile({0, 0}, &floor);
    GridRenderer& top = Grid("Arms", 7);
    LayerOf(top).SetTile({1, 0}, &arm);
    Sprite("sprite0", {0, 0}, 0);  // same order as the floor, made later: drawn after it
    SceneObject& labelObject = scene.CreateObject("Label");
    // No canvas stands above this object, so the label is drawn in the world and sorted by its own
    // sortingOrder among the sprites and layers.
    labelObject.AddComponent<RectTransform>().sizeDelta = {2.0f, 1.0f};
    TextLabel& label = labelObject.AddComponent<TextLabel>();
    label.text = "7";
    label.fontSize = 0.3f;
    label.sortingOrder = 6;
    Sprite("spriteNeg", {0, 0}, -3);

    EXPECT_EQ(ImageNames(Draw()),
              (std::vector<std::string>{"spriteNeg", "tiles/floor", "sprite0", "sprite5", "text:7", "tiles/armLine"}));
}

// Grid layers drawn one after another that held still for eight frames are
// grouped, so a painter can keep the static board as one picture; a layer
// that changed, a sprite between layers, or a short run is not.
TEST_F(WorldDraw, StillGridLayersInARowAreGroupedOnceTheyHoldStill) {
    GridRenderer& floorGrid = Grid("Floor", 0);
    GridRenderer& walls = Grid("Walls", 1);
    GridRenderer& arms = Grid("Arms", 2);
    GridRenderer& above = Grid("Above", 4);
    // Sits at order 3, between the arms at 2 and the layer at 4, and so breaks the run of grid
    // layers in two.
    Sprite("between", {0, 0}, 3);
    for (int x = 0; x < 6; ++x) {
        for (int y = 0; y < 4; ++y) {
            LayerOf(floorGrid).SetTile({x, y}, &floor);
            LayerOf(above).SetTile({x, y}, &floor);
        }
    }
    LayerOf(walls).SetTile({0, 0}, &arm);
    LayerOf(arms).SetTile({1, 0}, &arm);
    DrawList list;
    // Builds into the same list each time, since holding still is judged from one build to the
    // next.
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) BuildDrawList(scene, list);
    };
    // The first build has nothing to compare with, so eight builds make seven still frames; the
    // ninth completes the eight.
    frames(8);
    EXPECT_TRUE(list.Groups().empty()) << "nothing held still long enough yet";

    frames(1);
    ASSERT_EQ(list.Groups().size(), 2u);
    // A copy, because later builds replace the groups in the list while the old stamp is still
    // needed for comparison. The count is 24 floor tiles plus one wall and one arm; the sprite is
    // command 26, so the next group begins at 27.
    const DrawGroup board = list.Groups()[0];
    EXPECT_EQ(board.first, 0u);
    EXPECT_EQ(board.count, 26u) << "floor, walls and arms as one";
    EXPECT_EQ(list.Groups()[1].first, 27u) << "the layer above the sprite on its own";
    BuildDrawList(scene, list);
    EXPECT_EQ(list.Groups()[0].stamp, board.stamp) << "the same board, the same stamp";

    // The arms move: they are drawn on their own until they hold still
    // again, then grouped under a new stamp.
    LayerOf(arms).SetTile({2, 0}, &arm);
    // The first of these builds sees the change and starts the arms' count again, so after eight
    // they are still one frame short. Floor and walls were not touched and stay grouped, 24 + 1 =
    // 25.
    frames(8);
    ASSERT_GE(list.Groups().size(), 1u);
    EXPECT_EQ(list.Groups()[0].count, 25u) << "floor and walls";
    frames(1);
    EXPECT_EQ(list.Groups()[0].count, 27u) << "with both arms";
    EXPECT_NE(list.Groups()[0].stamp, board.stamp);

    // A tint that changes every frame keeps its layer out of the group.
    int frame = 0;
    // Holds a reference to frame, so the tint flips between full and half alpha as the loop
    // counts. The layer's tiles stay the same, which shows that the resulting tint counts as a
    // change too.
    walls.cellTint = [&frame](CellPos, TileRef) { return Color{1, 1, 1, frame % 2 ? 0.5f : 1.0f}; };
    for (; frame < 20; ++frame) BuildDrawList(scene, list);
    EXPECT_EQ(list.Groups()[0].count, 24u) << "the floor alone";

    // Too few draws to be worth a picture.
    LayerOf(above).ClearAll();
    LayerOf(above).SetTile({0, 0}, &floor);
    // Nine builds again: one that sees the new tile and eight still ones, so the single tile is
    // left out for its number of draws and not for having changed.
    frames(9);
    EXPECT_EQ(list.Groups().size(), 1u) << "the layer above, of one tile, is left as it is";
}

TEST_F(WorldDraw, CellTintMultipliesTileLayerAndCell) {
    const TileAsset tinted{"wall", "tiles/wall", {0.5f, 1.0f, 1.0f, 1.0f}};
    GridRenderer& grid = Grid("Walls");
    grid.color = {1.0f, 0.5f, 1.0f, 1.0f};
    LayerOf(grid).SetTile({0, 0}, &tinted);
    LayerOf(grid).SetTile({1, 0}, &tinted);
    // Records each cell the callback is asked about, so the last check proves one call per drawn
    // cell, in draw order.
    std::vector<CellPos> asked;
    grid.cellTint = [&](CellPos p, TileRef tile) {
        asked.push_back(p);
        EXPECT_EQ(tile, &tinted);
        return p.x == 1 ? Color{1.0f, 1.0f, 0.5f, 0.5f} : Color::White();
    };
    const DrawList list = Draw();
    ASSERT_EQ(list.Size(), 2u);
    // Channel by channel, the tile's (0.5, 1, 1, 1) times the layer's (1, 0.5, 1, 1) gives (0.5,
    // 0.5, 1, 1). White leaves that as it is, while the second cell's tint halves blue and alpha.
    EXPECT_EQ(list.Image(list.Commands()[0]).tint, (Color{0.5f, 0.5f, 1.0f, 1.0f}));
    EXPECT_EQ(list.Image(list.Commands()[1]).tint, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(asked, (std::vector<CellPos>{{0, 0}, {1, 0}}));
}

TEST_F(WorldDraw, InactiveObjectsAndDisabledComponentsDrawNothing) {
    Sprite("shown", {0, 0});
    // The sprite below is active itself and is hidden through its parent alone, unlike the two
    // after it, which are switched off by component and by object.
    SceneObject& hiddenParent = scene.CreateObject("HiddenParent");
    Sprite("underHidden", {0, 0}, 0, &hiddenParent);
    hiddenParent.SetActive(false);
    Sprite("switchedOff", {0, 0}).SetEnabled(false);
    Sprite("inactiveSelf", {0, 0}).Owner().SetActive(false);
    Sprite("", {0, 0});  // no image named
    GridRenderer& offGrid = Grid("OffGrid");
    LayerOf(offGrid).SetTile({0, 0}, &floor);
    offGrid.SetEnabled(false);
    GridRenderer& blank = Grid("Blank");
    const TileAsset invisible{"air"};
    LayerOf(blank).SetTile({0, 0}, &invisible);                 // a tile with no sprite
    scene.CreateObject("Lonely").AddComponent<GridRenderer>();  // no layer to draw
    SceneObject& labelObject = scene.CreateObject("Label");
    labelObject.AddComponent<RectTransform>().sizeDelta = {2.0f, 1.0f};
    TextLabel& label = labelObject.AddComponent<TextLabel>();
    label.text = "off";
    label.SetEnabled(false);
    TextLabel& clear = scene.CreateObject("ClearLabel").AddComponent<TextLabel>();
    clear.text = "clear";
    clear.color = Color::Clear();

    EXPECT_EQ(ImageNames(Draw()), std::vector<std::string>{"shown"});

    // Undoing the two switches brings back just what they hid; the other entries have reasons of
    // their own and stay out.
    hiddenParent.SetActive(true);
    offGrid.SetEnabled(true);
    EXPECT_EQ(ImageNames(Draw()), (std::vector<std::string>{"shown", "underHidden", "tiles/floor"}));
}

TEST_F(WorldDraw, OnlyTheFirstActiveCameraDraws) {
    camera.SetEnabled(false);
    // Made after the fixture prepared the screen, and no second call follows. With 800 / 20 = 40
    // pixels a unit, the sprite one unit to the right belongs at x = 600 + 40 = 640.
    Camera& second = scene.CreateObject("Second").AddComponent<Camera>();
    second.orthographicSize = 10.0f;  // 40 pixels a unit
    Sprite("s", {1.0f, 0.0f});
    EXPECT_EQ(MainCamera(scene), &second);
    const DrawList list = Draw();
    ASSERT_EQ(list.Size(), 1u);
    EXPECT_EQ(list.Image(list.Commands()[0]).center, (Vec2{640.0f, 400.0f}));

    second.Owner().SetActive(false);
    // The fixture's camera is still disabled and this one's object is now inactive, so there is
    // none left to choose.
    EXPECT_EQ(MainCamera(scene), nullptr);
    EXPECT_EQ(Draw().Size(), 0u) << "no camera, no world";
}

// World text: its box is centred on the object, and its size follows the zoom
// but never drops below the label's floor.
TEST_F(WorldDraw, WorldTextIsSizedInWorldUnitsWithAPixelFloor) {
    SceneObject& object = scene.CreateObject("Length");
    object.SetLocalPosition({1.0f, 2.0f, 0.0f});
    object.AddComponent<RectTransform>().sizeDelta = {2.0f, 1.0f};
    TextLabel& label = object.AddComponent<TextLabel>();
    label.text = "12";
    label.fontSize = 0.3f;
    label.minPixelSize = 13.0f;
    label.alignment = TextAlignment::MiddleCenter;

    // Pixel size is fontSize times pixels per unit, but at least minPixelSize: 0.3 * 80 = 24 and
    // 0.3 * 200 = 60, while 0.3 * 20 = 6 is raised to 13.
    const struct {
        float orthographicSize;
        float pixels;
    } cases[] = {{5.0f, 24.0f}, {2.0f, 60.0f}, {20.0f, 13.0f}};  // 80, 200 and 20 pixels a unit
    for (const auto& c : cases) {
        camera.orthographicSize = c.orthographicSize;
        const DrawList list = Draw();
        ASSERT_EQ(list.Size(), 1u);
        const DrawText& text = list.Text(list.Commands()[0]);
        EXPECT_EQ(text.utf8, "12");
        EXPECT_NEAR(text.pixelSize, c.pixels, 1e-3f) << c.orthographicSize;
        // Two monospace characters, half the size each, one line 1.2 sizes tall.
        const Vec2 middle{text.topLeft.x + text.pixelSize * 0.5f, text.topLeft.y + text.pixelSize * 0.6f};
        // At 80 pixels a unit the object is at (680, 240), so the text starts half its size left
        // and 0.6 of it above, at (668, 225.6). In the last case the raised size must be the one
        // used for centring, or the text would sit off the object.
        const Vec2 at = camera.WorldToScreen({1.0f, 2.0f});
        EXPECT_NEAR(middle.x, at.x, 1e-2f) << c.orthographicSize;
        EXPECT_NEAR(middle.y, at.y, 1e-2f) << c.orthographicSize;
    }
}

}  // namespace
}  // namespace engine
