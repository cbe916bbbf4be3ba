// Pictures of the board through the real renderer, offscreen: the arm pieces
// must join the cell edges their rotation says, and hands must point where
// they face. Colours are read back from the painted pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "common/game_colors.h"
#include "common/sim_level.h"
#include "engine/render/camera.h"
#include "engine/render/scene_renderer.h"
#include "engine/sdl/font_finder.h"
#include "engine/sdl/offscreen_canvas.h"
#include "engine/sdl/scene_picture.h"
#include "engine/ui/rect_transform.h"
#include "setup/single_level_scene.h"

namespace {

using engine::Color;
using engine::Vec2;

constexpr int kWidth = 1200;
constexpr int kHeight = 800;

const std::string kAssets = std::string(HALFWAY_SOURCE_DIR) + "/assets";

float Distance(Color a, Color b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); }

std::string Room(const std::string& leftStart) { return test::OpenRoom(leftStart, 4); }

halfway::sim::SessionOptions Pictured() {
    halfway::sim::SessionOptions options;
    options.screenSize = Vec2{kWidth, kHeight};
    return options;
}

// The painted board, with where each cell landed on the canvas.
class Picture {
public:
    explicit Picture(test::SimLevel& level) : canvas_(kWidth, kHeight, kAssets, nullptr) {
        engine::Scene& scene = level.App().GetScene();
        engine::PaintScene(scene, canvas_);
        camera_ = engine::MainCamera(scene);
    }

    // A point of cell (x, y), given as fractions of the cell from its
    // lower-left corner (0.5, 0.5 is the centre).
    Color At(int x, int y, float fx, float fy) const {
        const Vec2 p = camera_->WorldToScreen({static_cast<float>(x) + fx, static_cast<float>(y) + fy});
        return canvas_.Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    struct Edges {
        bool top, bottom, left, right;
    };
    // Which edges of the cell the hand's colour reaches, sampled at the middle
    // of each edge just inside the cell.
    Edges ArmEdges(int x, int y, Color arm) const {
        auto is = [&](float fx, float fy) { return Distance(At(x, y, fx, fy), arm) < 0.15f; };
        return {is(0.5f, 0.97f), is(0.5f, 0.03f), is(0.03f, 0.5f), is(0.97f, 0.5f)};
    }

private:
    engine::OffscreenCanvas canvas_;
    const engine::Camera* camera_ = nullptr;
};

struct BendCase {
    const char* start;
    const char* step;
    int bendX, bendY;  // the cell next to the base, which becomes the bend
    bool top, bottom, left, right;
};

TEST(BoardPictureTest, ArmBendsJoinTheEdgesTheirRotationSays) {
    // Base at (4, 4). Each case turns once, giving the four bend rotations.
    const BendCase cases[] = {
        {"up", "right", 4, 5, false, true, false, true},    // bottom and right: 0
        {"up", "left", 4, 5, false, true, true, false},     // bottom and left: 270
        {"down", "left", 4, 3, true, false, true, false},   // top and left: 180
        {"down", "right", 4, 3, true, false, false, true},  // top and right: 90
    };
    for (const BendCase& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " then " + c.step);
        test::SimLevel level(Room(c.start), {}, "room.level", Pictured());
        ASSERT_TRUE(level);
        level.Run(std::string("left ") + c.step + "\nwait 0.2\n");  // the slide over
        ASSERT_EQ(level.HandTile(c.bendX, c.bendY), "armBend");
        const Picture picture(level);
        const auto e = picture.ArmEdges(c.bendX, c.bendY, halfway::colors::kLeftHand);
        EXPECT_EQ(e.top, c.top);
        EXPECT_EQ(e.bottom, c.bottom);
        EXPECT_EQ(e.left, c.left);
        EXPECT_EQ(e.right, c.right);
    }
}

TEST(BoardPictureTest, StraightArmRunsEdgeToEdgeInLineWithTheHand) {
    test::SimLevel level(Room("right"), {}, "room.level", Pictured());
    ASSERT_TRUE(level);
    level.Run("left right\nwait 0.2\n");
    ASSERT_EQ(level.HandTile(5, 4), "armLine");
    const Picture picture(level);
    const auto e = picture.ArmEdges(5, 4, halfway::colors::kLeftHand);
    EXPECT_TRUE(e.left && e.right);
    EXPECT_FALSE(e.top || e.bottom);
}

struct HandCase {
    const char* start;
    int x, y;  // the hand's first cell
    Vec2 way;  // where it points
};

TEST(BoardPictureTest, HandsPointTheWayTheyFace) {
    const HandCase cases[] = {
        {"up", 4, 5, {0, 1}}, {"down", 4, 3, {0, -1}}, {"left", 3, 4, {-1, 0}}, {"right", 5, 4, {1, 0}}};
    for (const HandCase& c : cases) {
        SCOPED_TRACE(c.start);
        test::SimLevel level(Room(c.start), {}, "room.level", Pictured());
        ASSERT_TRUE(level);
        ASSERT_EQ(level.HandTile(c.x, c.y), "hand");
        const Picture picture(level);
        const Color coral = halfway::colors::kLeftHand;
        const auto e = picture.ArmEdges(c.x, c.y, coral);
        // The arm comes in from behind; the fingers stop short of the front.
        const bool behind = c.way.y < 0 ? e.top : c.way.y > 0 ? e.bottom : c.way.x < 0 ? e.right : e.left;
        const bool front = c.way.y > 0 ? e.top : c.way.y < 0 ? e.bottom : c.way.x > 0 ? e.right : e.left;
        EXPECT_TRUE(behind);
        EXPECT_FALSE(front);
        // Nor does anything reach the sides: the hand is a limb's end, not a bend.
        EXPECT_FALSE(c.way.x == 0 ? e.left || e.right : e.top || e.bottom);
    }
}

TEST(BoardPictureTest, TheTwoHandsAreDrawnInTheirOwnColours) {
    test::SimLevel level(Room("up"), {}, "room.level", Pictured());
    ASSERT_TRUE(level);
    level.Run("right right\nwait 0.2\n");
    const Picture picture(level);
    // Right hand: base (1, 1), arm (1, 2) turned right into (2, 2).
    EXPECT_LT(Distance(picture.At(1, 2, 0.97f, 0.5f), halfway::colors::kRightHand), 0.15f);
    EXPECT_LT(Distance(picture.At(4, 5, 0.5f, 0.03f), halfway::colors::kLeftHand), 0.15f);
    EXPECT_GT(Distance(halfway::colors::kLeftHand, halfway::colors::kRightHand), 0.6f);
}

// Relative luminance (sRGB), so colour pairs can be held apart in greyscale.
double Luminance(Color c) {
    auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

TEST(BoardPictureTest, TheHandsStayApartInGreyscale) {
    const double left = Luminance(halfway::colors::kLeftHand);
    const double right = Luminance(halfway::colors::kRightHand);
    // A contrast ratio of 1.5 between the two, and both well off the floor.
    EXPECT_GT((std::max(left, right) + 0.05) / (std::min(left, right) + 0.05), 1.5);
    const double floor = Luminance(engine::Color{0xF3 / 255.0f, 0xEB / 255.0f, 0xDD / 255.0f, 1.0f});
    EXPECT_GT((floor + 0.05) / (std::max(left, right) + 0.05), 2.0);
}

TEST(BoardPictureTest, LevelNameInChineseIsDrawnWithTheSystemFont) {
    const engine::FontSearch font = engine::FindFont("");
    ASSERT_TRUE(font.font) << font.error;
    test::SimLevel level(Room("up"), {}, "room.level", Pictured());
    ASSERT_TRUE(level);
    engine::Scene& scene = level.App().GetScene();
    engine::SceneObject* name = scene.Find(halfway::ui_names::kLevelName);
    ASSERT_NE(name, nullptr);
    name->GetComponent<engine::TextLabel>()->text = "中文关卡";

    engine::OffscreenCanvas canvas(kWidth, kHeight, kAssets, &*font.font);
    engine::PaintScene(scene, canvas);
    const engine::Rect r = name->GetComponent<engine::RectTransform>()->ScreenRect();
    int ink = 0;
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
        for (int y = static_cast<int>(kHeight - r.y - r.height); y < static_cast<int>(kHeight - r.y); ++y)
            if (Distance(canvas.Pixel(x, y), halfway::colors::kText) < 0.2f) ++ink;
    EXPECT_GT(ink, 200);
}

}  // namespace
