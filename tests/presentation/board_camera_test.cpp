/*
 * Checks how a camera is zoomed and placed so that a board of cells fits a rectangle of the
 * screen. Most tests build a Rig, adjust the fit, run one frame at a chosen window size and then
 * project board points back to the screen to compare them with the area. The zoom is the smaller
 * of the two ratios of area to board, so one axis fills and the other keeps spare room. The last
 * test calls the choice of a free rectangle directly, without a scene.
 */
#include "presentation/board_camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/headless/headless_backend.h"
#include "engine/render/camera.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/rect_transform.h"

using engine::CellBounds;
using engine::Rect;
using engine::Vec2;
using halfway::BoardCamera;

namespace {

// A camera fitting a board into a box of a 1200x800 canvas, inset as the
// one-level scene does: 268 units at each side, 84 on top and 64 below.
struct Rig {
    // The backend must stay declared before scene, which is a reference into it and is initialised
    // in declaration order.
    engine::HeadlessBackend backend;
    engine::Scene& scene = backend.GetScene();
    engine::RectTransform* area = nullptr;
    engine::Camera* camera = nullptr;
    BoardCamera* fit = nullptr;

    explicit Rig(CellBounds board, float margin) {
        engine::SceneObject& canvas = scene.CreateObject("UI");
        canvas.AddComponent<engine::Canvas>().referenceResolution = {1200.0f, 800.0f};
        canvas.AddComponent<engine::RectTransform>().Stretch();
        area = &scene.CreateObject("BoardArea", &canvas).AddComponent<engine::RectTransform>();
        area->Stretch();
        // On a stretched rect these two lines turn the insets into an offset and a size. At
        // 1200x800 the centre moves by (64 - 84) / 2 = -10 and the size becomes 1200 - 536 = 664
        // by 800 - 148 = 652, so the area spans heights 64 to 716.
        area->anchoredPosition = {0.0f, (64.0f - 84.0f) * 0.5f};
        area->sizeDelta = {-2.0f * 268.0f, -(84.0f + 64.0f)};
        engine::SceneObject& eye = scene.CreateObject("Main Camera");
        eye.SetLocalPosition({0.0f, 0.0f, -10.0f});
        camera = &eye.AddComponent<engine::Camera>();
        fit = &eye.AddComponent<BoardCamera>();
        fit->boardArea = area;
        fit->board = board;
        fit->margin = margin;
    }

    void Frame(Vec2 screen) {
        // The screen size is set before the step, so the camera is fitted to the new size within
        // that same frame.
        engine::PrepareScreen(scene, screen);
        backend.Step(1);
    }
};

constexpr float kPixel = 1.0f;

TEST(BoardCamera, FitsTheBoardIntoItsAreaAtAnyWindowSize) {
    const CellBounds boards[] = {
        {{0, 0, 0}, {7, 3, 0}},    // wide
        {{0, 0, 0}, {3, 9, 0}},    // tall
        {{0, 0, 0}, {12, 12, 0}},  // square
        {{-4, 2, 0}, {5, 8, 0}},   // away from the origin
    };
    const Vec2 screens[] = {{1200, 800}, {844, 390}, {390, 844}, {1920, 1080}};
    for (const CellBounds& board : boards) {
        for (const Vec2 screen : screens) {
            SCOPED_TRACE(testing::Message() << board.Width() << "x" << board.Height() << " at " << board.min.x << ","
                                            << board.min.y << " on " << screen.x << "x" << screen.y);
            Rig rig(board, 0.0f);
            // The cap is lifted out of the way; otherwise it could keep a small board from filling
            // either axis.
            rig.fit->maxPixelsPerCell = 1e6f;
            rig.Frame(screen);
            const Rect a = rig.area->ScreenRect();
            const Vec2 lo = rig.camera->WorldToUi({static_cast<float>(board.min.x), static_cast<float>(board.min.y)});
            const Vec2 hi = rig.camera->WorldToUi({static_cast<float>(board.max.x), static_cast<float>(board.max.y)});
            EXPECT_GE(lo.x, a.x - 0.01f);
            EXPECT_GE(lo.y, a.y - 0.01f);
            EXPECT_LE(hi.x, a.x + a.width + 0.01f);
            EXPECT_LE(hi.y, a.y + a.height + 0.01f);
            // The 7x3 board at 1200x800 gets min(664 / 7, 652 / 3), about 94.9 pixels per cell: it
            // fills the width and is only about 285 high. Filling one axis is therefore enough,
            // but filling neither means the zoom is too small.
            const bool fillsWidth = std::fabs((hi.x - lo.x) - a.width) < kPixel;
            const bool fillsHeight = std::fabs((hi.y - lo.y) - a.height) < kPixel;
            EXPECT_TRUE(fillsWidth || fillsHeight)
                << "board " << hi.x - lo.x << "x" << hi.y - lo.y << " in area " << a.width << "x" << a.height;
            // Centred in the area.
            EXPECT_NEAR((lo.x + hi.x) * 0.5f, a.x + a.width * 0.5f, 0.01f);
            EXPECT_NEAR((lo.y + hi.y) * 0.5f, a.y + a.height * 0.5f, 0.01f);
        }
    }
}

TEST(BoardCamera, LeavesAMarginOfAirAndFollowsResizes) {
    const CellBounds board{{0, 0, 0}, {7, 3, 0}};
    Rig rig(board, 0.5f);
    // One rig goes through all sizes, and the first returns at the end, so a zoom that shrinks but
    // never grows back is caught.
    for (const Vec2 screen : {Vec2{1200, 800}, Vec2{844, 390}, Vec2{1200, 800}}) {
        rig.Frame(screen);
        const Rect a = rig.area->ScreenRect();
        const float ppu = rig.camera->PixelsPerUnit();
        // Half a cell on both sides turns 7x3 into 8x4. At 1200x800 that gives min(664 / 8, 652 /
        // 4) = 83 pixels per cell.
        EXPECT_NEAR(ppu, std::min(a.width / 8.0f, a.height / 4.0f), 1e-3f) << "half a cell each side";
        const Vec2 lo = rig.camera->WorldToUi({0.0f, 0.0f});
        EXPECT_GE(lo.x, a.x + 0.5f * ppu - 0.01f);
        EXPECT_GE(lo.y, a.y + 0.5f * ppu - 0.01f);
    }
}

TEST(BoardCamera, CapsTheZoomOfATinyBoard) {
    const CellBounds board{{0, 0, 0}, {2, 1, 0}};
    Rig rig(board, 0.25f);
    // With its margin the board takes 2.5x1.5 cells, which would allow 664 / 2.5 = 265.6 pixels
    // per cell, so the cap of 96 decides.
    rig.fit->maxPixelsPerCell = 96.0f;
    rig.Frame({1200, 800});
    EXPECT_FLOAT_EQ(rig.camera->PixelsPerUnit(), 96.0f);
    const Rect a = rig.area->ScreenRect();
    const Vec2 centre = rig.camera->WorldToUi({1.0f, 0.5f});
    EXPECT_NEAR(centre.x, a.x + a.width * 0.5f, 0.01f) << "still centred";
    EXPECT_NEAR(centre.y, a.y + a.height * 0.5f, 0.01f);
    EXPECT_EQ(rig.camera->Owner().LocalPosition().z, -10.0f) << "depth untouched";
}

TEST(BoardCamera, WithoutAnAreaUsesTheWholeScreen) {
    Rig rig({{0, 0, 0}, {10, 5, 0}}, 0.0f);
    // Without an area the limit is min(1000 / 10, 1000 / 5) = 100 pixels per cell, and the board's
    // middle, (5, 2.5), lands in the middle of the screen.
    rig.fit->boardArea = nullptr;
    rig.fit->maxPixelsPerCell = 1e6f;
    rig.Frame({1000, 1000});
    EXPECT_FLOAT_EQ(rig.camera->PixelsPerUnit(), 100.0f);
    EXPECT_NEAR(rig.camera->WorldToUi({5.0f, 2.5f}).x, 500.0f, 0.01f);
    EXPECT_NEAR(rig.camera->WorldToUi({5.0f, 2.5f}).y, 500.0f, 0.01f);
}

}  // namespace

namespace {

// The free rectangle a board gets beside obstacles: corners kept clear for
// sticks leave a wide band above them and a tall one between them.
TEST(BoardCamera, BestFitTakesTheFreeRectangleWhereCellsComeOutLargest) {
    const Rect screen{0, 0, 1200, 800};
    // The two blocked corners leave a band 800 - 340 = 460 high across the full width, and a
    // column 932 - 268 = 664 wide over the full height.
    const std::vector<Rect> sticks{{0, 0, 268, 340}, {932, 0, 268, 340}};
    const struct {
        const char* name;
        Vec2 cells;
        Rect want;
    } cases[] = {
        {"wide board: the band above the sticks", {16, 6}, {0, 340, 1200, 460}},
        {"tall board: the column between them", {6, 12}, {268, 0, 664, 800}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rect chosen;
        // BestFit returns the pixels per cell and writes the rectangle to chosen. For 16x6 cells
        // the band gives 75 and the column 41.5, so the band wins; for 6x12 the band gives about
        // 38.3 and the column about 66.7, so the column wins.
        const float ppu = BoardCamera::BestFit(screen, sticks, c.cells, chosen);
        EXPECT_FLOAT_EQ(chosen.x, c.want.x);
        EXPECT_FLOAT_EQ(chosen.y, c.want.y);
        EXPECT_FLOAT_EQ(chosen.width, c.want.width);
        EXPECT_FLOAT_EQ(chosen.height, c.want.height);
        EXPECT_FLOAT_EQ(ppu, std::min(c.want.width / c.cells.x, c.want.height / c.cells.y));
    }
    Rect chosen;
    EXPECT_FLOAT_EQ(BoardCamera::BestFit(screen, {}, {12, 8}, chosen), 100.0f) << "nothing in the way";
}

}  // namespace
