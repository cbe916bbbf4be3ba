// A group of the list painted once into a picture and copied from then on
// must look as the same commands painted one by one do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "canvas_helpers.h"
#include "engine/sdl/offscreen_canvas.h"
#include "engine/sdl/sdl_painter.h"

namespace engine {
namespace {

using test::kAssets;

// A background that is not flat, then a group of 24 images: opaque squares
// as a floor with see-through arrows (some turned, some faded) over them and
// past the floor's edge, then one draw after the group.
DrawList Board(float shift = 0.0f) {
    DrawList list;
    list.SetClearColor({0.2f, 0.3f, 0.4f, 1});
    list.SetScreenSize({120, 90});
    list.Add(DrawRect{{30, 45}, {60, 90}, 0, Color{0.9f, 0.6f, 0.1f, 1}});
    const auto first = static_cast<std::uint32_t>(list.Size());
    for (int i = 0; i < 16; ++i) {
        list.Add(DrawImage{"shapes/square", {25.0f + 10 * (i % 4), 25.0f + 10 * (i / 4)}, {10, 10}});
    }
    for (int i = 0; i < 8; ++i) {
        const Color tint{1, 1 - 0.1f * i, 1, i % 3 == 0 ? 0.5f : 1.0f};
        list.Add(DrawImage{"shapes/arrow", {28.0f + 9 * i + shift, 40.0f + 3 * (i % 2)}, {14, 14}, 90.0f * i, tint});
    }
    list.AddGroup({7, 42, first, static_cast<std::uint32_t>(list.Size()) - first});
    list.Add(DrawRect{{60, 60}, {20, 20}, 0, Color{0, 1, 0, 0.5f}});
    return list;
}

int Byte(float channel) { return static_cast<int>(std::lround(channel * 255.0f)); }

// The largest difference in any channel, and where the two differ by more than one step.
struct Difference {
    int most = 0;
    int pixels = 0;
};

Difference Compare(const OffscreenCanvas& a, const OffscreenCanvas& b) {
    Difference d;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            const Color p = a.Pixel(x, y);
            const Color q = b.Pixel(x, y);
            const int most = std::max(
                {std::abs(Byte(p.r) - Byte(q.r)), std::abs(Byte(p.g) - Byte(q.g)), std::abs(Byte(p.b) - Byte(q.b))});
            d.most = std::max(d.most, most);
            d.pixels += most > 1;
        }
    }
    return d;
}

TEST(GroupPainting, APictureOfTheGroupLooksAsItsDrawsDo) {
    OffscreenCanvas kept(120, 90, kAssets, nullptr);
    OffscreenCanvas drawn(120, 90, kAssets, nullptr);
    ASSERT_TRUE(kept.Painter().KeepsGroups()) << "SDL's software renderer keeps groups";
    drawn.Painter().SetKeepsGroups(false);
    const DrawList list = Board();
    // The second frame of a still board: the draws' own rasters are exact by then.
    for (int frame = 0; frame < 3; ++frame) {
        kept.Paint(list);
        drawn.Paint(list);
    }
    EXPECT_EQ(kept.Painter().GroupPicturesPainted(), 1u) << "painted once, then copied";
    EXPECT_EQ(drawn.Painter().GroupPicturesPainted(), 0u);
    const Difference d = Compare(kept, drawn);
    // Over the floor the copy is exact; where see-through arrows stand past
    // it, undoing the picture's premultiplied alpha rounds by a step or two.
    EXPECT_LE(d.most, 3);
    EXPECT_LE(d.pixels, 40) << "of 10,800";
}

TEST(GroupPainting, ANewStampPaintsANewPictureAndTwoAreKeptAnId) {
    OffscreenCanvas canvas(120, 90, kAssets, nullptr);
    OffscreenCanvas drawn(120, 90, kAssets, nullptr);
    drawn.Painter().SetKeepsGroups(false);
    DrawList moved = Board(2.0f);
    // The same id with another stamp: the group's draws changed.
    DrawList changed;
    changed.SetClearColor(moved.ClearColor());
    changed.SetScreenSize(moved.ScreenSize());
    for (const DrawCommand& c : moved.Commands()) {
        if (c.kind == DrawCommand::Kind::Image) changed.Add(moved.Image(c));
        if (c.kind == DrawCommand::Kind::Rect) changed.Add(moved.Rectangle(c));
    }
    DrawGroup group = moved.Groups()[0];
    group.stamp = 43;
    changed.AddGroup(group);
    const DrawList still = Board();
    canvas.Paint(still);
    canvas.Paint(changed);
    EXPECT_EQ(canvas.Painter().GroupPicturesPainted(), 2u);
    EXPECT_EQ(canvas.Painter().GroupPictureCount(), 2u);
    drawn.Paint(changed);
    drawn.Paint(changed);
    canvas.Paint(changed);
    EXPECT_LE(Compare(canvas, drawn).most, 3) << "the new picture shows the moved arrows";
    canvas.Paint(still);
    EXPECT_EQ(canvas.Painter().GroupPicturesPainted(), 2u) << "the first picture was kept";
}

TEST(GroupPainting, AGroupOffScreenOrEmptyIsPaintedAsItsDraws) {
    OffscreenCanvas canvas(120, 90, kAssets, nullptr);
    DrawList list;
    list.SetScreenSize({120, 90});
    for (int i = 0; i < 20; ++i) list.Add(DrawImage{"shapes/square", {-50.0f - i, -50.0f}, {10, 10}});
    list.AddGroup({1, 1, 0, 20});
    canvas.Paint(list);
    EXPECT_EQ(canvas.Painter().GroupPicturesPainted(), 0u) << "nothing of it is on the screen";
}

}  // namespace
}  // namespace engine
