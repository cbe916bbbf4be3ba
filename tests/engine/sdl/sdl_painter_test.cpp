/*
 * Paints draw lists onto an offscreen canvas and checks the result by reading pixels back, or by
 * counting the textures the painter keeps. A list holds a clear colour and images or rects given
 * by centre, size, angle and tint, and is painted in the order it was filled. Painting the same
 * list again matters: the painter may switch to other rasters once a draw is held over several
 * frames, so several tests compare the first frame with later ones. Log lines are caught where a
 * test expects a failed load.
 */
#include "engine/sdl/sdl_painter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "canvas_helpers.h"
#include "common/quiet_log.h"
#include "engine/sdl/offscreen_canvas.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using test::kAssets;
using test::Near;
using ::testing::HasSubstr;

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kBlack = Color::Black();

DrawList ListOf(Color clear = kBlack) {
    DrawList list;
    list.SetClearColor(clear);
    return list;
}

// Counts the lines that contain the text, not its occurrences, so a line naming a file twice still
// counts once.
int ErrorsMentioning(const test::QuietLog& log, const std::string& text) {
    int count = 0;
    for (const std::string& line : log.Texts()) count += line.find(text) != std::string::npos;
    return count;
}

TEST(SdlPainter, TurnsImagesCounterClockwiseOnScreen) {
    // The arrow's red head points up unturned; its blue stem is below.
    const struct {
        // The offsets are in canvas pixels with y down. At 90 degrees the head moves from (0, -10)
        // to (-10, 0), which is a counter-clockwise turn on screen, and 450 must give the same as
        // 90.
        float angle;
        int headX, headY;
    } cases[] = {{0, 0, -10}, {90, -10, 0}, {-90, 10, 0}, {180, 0, 10}, {450, -10, 0}};
    for (const auto& c : cases) {
        OffscreenCanvas canvas(100, 100, kAssets, nullptr);
        DrawList list = ListOf();
        list.Add(DrawImage{"shapes/arrow", {50, 50}, {40, 40}, c.angle});
        canvas.Paint(list);
        EXPECT_TRUE(Near(canvas.Pixel(50 + c.headX, 50 + c.headY), kRed, 0.1f)) << c.angle;
        // The point mirrored through the centre has to be the stem. Checking both ends rules out a
        // picture that is flipped or has only one colour.
        EXPECT_TRUE(Near(canvas.Pixel(50 - c.headX, 50 - c.headY), kBlue, 0.1f)) << c.angle;
    }
}

TEST(SdlPainter, StretchesImagesToTheirSizeAndTintsThem) {
    OffscreenCanvas canvas(100, 100, kAssets, nullptr);
    DrawList list = ListOf();
    list.Add(DrawImage{"shapes/square", {50, 50}, {40, 10}, 0, Color{1, 0.5f, 0, 0.5f}});
    canvas.Paint(list);
    // Half of the tint (1, 0.5, 0) over black: 0.5 * 1, 0.5 * 0.5 and 0.
    const Color halfOrange{0.5f, 0.25f, 0, 1};
    // A 40 by 10 image centred on (50, 50) covers x 30 to 70 and y 45 to 55. These points lie
    // inside near its edges; those of the second loop lie just outside, so a wrong size fails on
    // one side or the other.
    for (const auto& [x, y] : {std::pair{50, 50}, {32, 50}, {68, 46}, {50, 54}}) {
        EXPECT_TRUE(Near(canvas.Pixel(x, y), halfOrange)) << x << "," << y;
    }
    for (const auto& [x, y] : {std::pair{50, 57}, {50, 43}, {27, 50}, {73, 50}}) {
        EXPECT_TRUE(Near(canvas.Pixel(x, y), kBlack)) << x << "," << y;
    }
}

TEST(SdlPainter, PaintsRectsTurnedCounterClockwiseWithAlpha) {
    OffscreenCanvas canvas(100, 100, kAssets, nullptr);
    DrawList list = ListOf();
    list.Add(DrawRect{{50, 50}, {70, 6}, 30, Color{1, 0, 0, 0.5f}});
    canvas.Paint(list);
    // Along the bar's length, 30 degrees up to the right as seen on screen.
    const float c = std::cos(30 * 3.14159265f / 180);
    const float s = std::sin(30 * 3.14159265f / 180);
    // At along = 30 the point is x = 50 + 26 = 76, and up = 50 - 15 = 35 is on the bar, while down
    // = 65 would be on it only if it turned the other way. 0 is left out because both points would
    // be the centre.
    for (float along : {-30.0f, -15.0f, 15.0f, 30.0f}) {
        const int x = static_cast<int>(std::lround(50 + along * c));
        const int up = static_cast<int>(std::lround(50 - along * s));
        const int down = static_cast<int>(std::lround(50 + along * s));
        EXPECT_TRUE(Near(canvas.Pixel(x, up), Color{0.5f, 0, 0, 1}, 0.05f)) << along;
        EXPECT_TRUE(Near(canvas.Pixel(x, down), kBlack)) << along;
    }
}

TEST(SdlPainter, ClearsAndPaintsInListOrder) {
    OffscreenCanvas canvas(40, 40, kAssets, nullptr);
    DrawList list = ListOf(Color{0, 1, 0, 1});
    // The rect covers 10 to 30 and the image 15 to 25 on each axis, so (12, 20) sees only the rect
    // and (20, 20) shows which was painted last.
    list.Add(DrawRect{{20, 20}, {20, 20}, 0, kRed});
    list.Add(DrawImage{"shapes/square", {20, 20}, {10, 10}, 0, kBlue});
    canvas.Paint(list);
    EXPECT_TRUE(Near(canvas.Pixel(2, 2), Color{0, 1, 0, 1}));
    EXPECT_TRUE(Near(canvas.Pixel(12, 20), kRed));
    EXPECT_TRUE(Near(canvas.Pixel(20, 20), kBlue));
}

TEST(SdlPainter, LogsAMissingOrBrokenImageOnceAndDrawsNothing) {
    const struct {
        const char* image;
        const char* mentions;
    } cases[] = {
        {"shapes/nothing", "shapes/nothing.svg"},
        {"shapes/broken", "broken.svg"},
        {"shapes/truncated", "truncated.png"},
    };
    for (const auto& c : cases) {
        test::QuietLog log;
        OffscreenCanvas canvas(40, 40, kAssets, nullptr);
        DrawList list = ListOf();
        list.Add(DrawImage{c.image, {20, 20}, {30, 30}});
        // A second size of the same image. Together with the second Paint this makes four failed
        // draws, and still only one line may be logged, so the failure has to be remembered by
        // image and not by size or frame.
        list.Add(DrawImage{c.image, {20, 20}, {31, 31}});
        list.Add(DrawRect{{5, 5}, {4, 4}, 0, kRed});  // painting goes on after it
        canvas.Paint(list);
        canvas.Paint(list);
        EXPECT_EQ(log.Texts().size(), 1u) << c.image;
        EXPECT_EQ(ErrorsMentioning(log, c.mentions), 1) << c.image;
        EXPECT_TRUE(Near(canvas.Pixel(20, 20), kBlack)) << c.image;
        EXPECT_TRUE(Near(canvas.Pixel(5, 5), kRed)) << c.image;
    }
}

TEST(SdlPainter, LoadsPngImagesAndSavesCanvasesAsPng) {
    // mkdtemp overwrites the six X characters in place, so it needs a writable string of our own;
    // the finished path is read from pattern afterwards.
    std::string pattern = (fs::temp_directory_path() / "halfway-painter-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;

    OffscreenCanvas source(8, 8, kAssets, nullptr);
    source.Paint(ListOf(Color{0, 1, 0, 1}));
    std::string error;
    ASSERT_TRUE(source.SavePng(dir / "dot.png", &error)) << error;
    // SavePng does not create missing folders. It returns false and names the path in the error
    // text.
    EXPECT_FALSE(source.SavePng(dir / "no/such/folder/x.png", &error));
    EXPECT_THAT(error, HasSubstr("no/such/folder/x.png"));

    // This canvas takes the temporary folder as its asset folder, so the name "dot" finds the
    // dot.png just saved. Green at the centre proves both the save and the load.
    OffscreenCanvas canvas(40, 40, dir, nullptr);
    DrawList list = ListOf();
    list.Add(DrawImage{"dot", {20, 20}, {20, 20}});
    canvas.Paint(list);
    EXPECT_TRUE(Near(canvas.Pixel(20, 20), Color{0, 1, 0, 1}));
    EXPECT_TRUE(Near(canvas.Pixel(5, 20), kBlack));
    fs::remove_all(dir);
}

// A bucket must never be smaller than the size asked for, since enlarging a raster would blur it,
// and never much larger. Size 100 allows up to 121, and size 2 allows up to 9 because of the floor
// of 8. Buckets must also never shrink as the size grows.
TEST(SdlPainter, SizeBucketsCoverTheSizeWithFewRasters) {
    std::set<int> buckets;
    int previous = 0;
    for (float size = 1; size <= 1000; size += 0.5f) {
        const int bucket = SdlPainter::SizeBucket(size);
        EXPECT_GE(bucket, size);
        EXPECT_LE(bucket, std::max(8.0f, size * 1.2f) + 1) << size;
        EXPECT_GE(bucket, previous);
        previous = bucket;
        if (size >= 100 && size <= 200) buckets.insert(bucket);
    }
    // The 201 sizes tried from 100 to 200 have to share five buckets or fewer, so an image that
    // slowly changes size does not need a new raster at each step.
    EXPECT_LE(buckets.size(), 5u);
}

TEST(SdlPainter, DropsTexturesUnusedForAFewHundredFrames) {
    OffscreenCanvas canvas(100, 100, kAssets, nullptr);
    DrawList list = ListOf();
    list.Add(DrawImage{"shapes/square", {50, 50}, {40, 40}});
    list.Add(DrawImage{"shapes/square", {50, 50}, {41, 41}});  // same raster
    list.Add(DrawImage{"shapes/arrow", {50, 50}, {40, 40}});
    canvas.Paint(list);
    // Three draws but two textures: sizes 40 and 41 of the square fall into one bucket, and the
    // arrow has its own.
    EXPECT_EQ(canvas.Painter().CachedTextureCount(), 2u);

    DrawList kept = ListOf();
    kept.Add(DrawImage{"shapes/arrow", {50, 50}, {40, 40}});
    // Goes 100 frames past the limit, so the test does not depend on the exact frame in which
    // unused textures are dropped. The arrow is drawn in every frame and must be the one left.
    for (std::uint64_t i = 0; i < SdlPainter::kEvictAfterFrames + 100; ++i) canvas.Paint(kept);
    EXPECT_EQ(canvas.Painter().CachedTextureCount(), 1u);
}

TEST(SdlPainter, HeldDrawsPaintTheSamePixelsAsTheirFirstFrame) {
    // The first frame stretches and tints a bucket raster; later frames use
    // one made at the drawn size with the tint in it, and a solid texture
    // for a large see-through rect. The picture must not change.
    const struct {
        const char* what;
        DrawList list;
    } cases[] = {
        {"tinted image",
         [] {
             DrawList l = ListOf(Color{0.2f, 0.3f, 0.4f, 1});
             l.Add(DrawImage{"shapes/square", {50, 50}, {37, 23}, 0, Color{1, 0.5f, 0.25f, 0.6f}});
             return l;
         }()},
        {"faint rect",
         [] {
             DrawList l = ListOf(Color{0.2f, 0.3f, 0.4f, 1});
             // An opaque base under the faint rect: a tenth of (1, 0.8, 0.4) over (0.5, 0, 0)
             // gives about (0.55, 0.08, 0.04), so a painter that changed how it blends the held
             // rect would show it.
             l.Add(DrawRect{{50, 50}, {100, 100}, 0, Color{0.5f, 0, 0, 1}});
             l.Add(DrawRect{{50, 50}, {100, 100}, 0, Color{1, 0.8f, 0.4f, 0.1f}});
             return l;
         }()},
    };
    for (const auto& c : cases) {
        OffscreenCanvas canvas(100, 100, kAssets, nullptr);
        canvas.Paint(c.list);
        std::vector<Color> first;
        for (int y = 0; y < 100; y += 3) {
            for (int x = 0; x < 100; x += 3) first.push_back(canvas.Pixel(x, y));
        }
        canvas.Paint(c.list);
        canvas.Paint(c.list);
        // Read after three frames, when any switch to held textures must be over. The fourth frame
        // may not add to it; a count that kept growing would mean rasters are made anew for an
        // unchanged picture.
        const std::size_t held = canvas.Painter().CachedTextureCount();
        canvas.Paint(c.list);
        EXPECT_EQ(canvas.Painter().CachedTextureCount(), held) << c.what << ": a steady frame makes nothing new";
        // The samples were stored row by row, so this loop has to use the same order and step for
        // i to point at the matching pixel.
        std::size_t i = 0;
        for (int y = 0; y < 100; y += 3) {
            for (int x = 0; x < 100; x += 3) {
                EXPECT_TRUE(Near(canvas.Pixel(x, y), first[i++], 0.02f)) << c.what << " at " << x << "," << y;
            }
        }
    }
}

TEST(SdlPainter, LoadsNothingForDrawsThatCannotBeSeen) {
    OffscreenCanvas canvas(100, 100, kAssets, nullptr);
    DrawList list = ListOf();
    // The centre at y = -40 and a half height of 20 put the bottom edge at -20, above the canvas.
    // The turned arrow reaches about 28 from its centre at y = 160, so its top is near 132, below
    // the canvas.
    list.Add(DrawImage{"shapes/square", {50, -40}, {40, 40}});                   // above the top
    list.Add(DrawImage{"shapes/arrow", {50, 50}, {40, 40}, 0, Color::Clear()});  // fully transparent
    list.Add(DrawImage{"shapes/arrow", {50, 160}, {40, 40}, 45});                // below, turned
    canvas.Paint(list);
    EXPECT_EQ(canvas.Painter().CachedTextureCount(), 0u);
    // Half the diagonal of a 40 pixel square is about 28, so the lowest corner comes down to about
    // y = 13. Just this image gets a texture; the three others are still skipped.
    list.Add(DrawImage{"shapes/square", {50, -15}, {40, 40}, 45});  // a turned corner reaches in
    canvas.Paint(list);
    EXPECT_EQ(canvas.Painter().CachedTextureCount(), 1u);
}

TEST(SdlPainter, ManyNewImagesInOneFramePaintAsTheyWouldOneByOne) {
    // The first frame of a scene rasterises its new images side by side; each
    // must still land on the draw that asked for it.
    const DrawImage images[] = {
        {"shapes/square", {15, 15}, {20, 20}, 0, Color{1, 0.5f, 0, 1}},
        {"shapes/arrow", {50, 15}, {30, 30}, 0, Color{1, 1, 1, 0.7f}},
        {"shapes/square", {85, 15}, {14, 26}, 0, Color{0, 0.5f, 1, 1}},
        {"shapes/arrow", {25, 60}, {44, 44}, 90, Color{1, 1, 1, 1}},
        {"shapes/square", {75, 70}, {40, 40}, 0, Color{0.5f, 1, 0.5f, 0.5f}},
    };
    // The same five images painted two ways: together meets them all as new in one frame, apart
    // gets one new image per frame. If rasters were handed to the wrong draws, the two pictures
    // would differ.
    OffscreenCanvas together(100, 100, kAssets, nullptr);
    OffscreenCanvas apart(100, 100, kAssets, nullptr);
    DrawList all = ListOf();
    for (const DrawImage& image : images) all.Add(image);
    together.Paint(all);  // new bucket rasters, side by side
    together.Paint(all);  // new exact tinted rasters, side by side
    DrawList growing = ListOf();
    for (const DrawImage& image : images) {
        growing.Add(image);
        apart.Paint(growing);
    }
    // The last image was new in the previous Paint, so this extra frame lets it be a held draw
    // too, as all of them are on the other canvas.
    apart.Paint(all);
    for (int y = 0; y < 100; y += 2) {
        for (int x = 0; x < 100; x += 2) {
            ASSERT_TRUE(Near(together.Pixel(x, y), apart.Pixel(x, y), 0.03f)) << x << "," << y;
        }
    }
}

TEST(SdlPainter, OpaqueImagesCoverAndSeeThroughOnesShowWhatIsBelow) {
    // Opaque rasters are copied without blending; the arrow's empty corners
    // must still let the green show, in the first frame and once held.
    OffscreenCanvas canvas(100, 100, kAssets, nullptr);
    DrawList list = ListOf(Color{0, 1, 0, 1});
    list.Add(DrawImage{"shapes/square", {25, 50}, {40, 40}, 0, kRed});
    list.Add(DrawImage{"shapes/arrow", {75, 50}, {40, 40}});
    for (int frame = 0; frame < 3; ++frame) {
        canvas.Paint(list);
        // The square spans x 5 to 45 and the arrow x 55 to 95, both y 30 to 70. (10, 40) is near
        // the square's left side, (58, 34) is in the arrow's box but outside its shape, and (75,
        // 62) is on its stem.
        EXPECT_TRUE(Near(canvas.Pixel(10, 40), kRed)) << frame;
        EXPECT_TRUE(Near(canvas.Pixel(58, 34), Color{0, 1, 0, 1})) << frame << ": the arrow's top-left corner";
        EXPECT_TRUE(Near(canvas.Pixel(75, 62), kBlue)) << frame;
    }
}

}  // namespace
}  // namespace engine
