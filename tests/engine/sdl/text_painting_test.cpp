/*
 * Paints text on an offscreen canvas and inspects the pixels for colour, alpha and position. Each
 * test fills a DrawList that clears to black, paints it, then uses FindInk with one of the colour
 * predicates to get the bounds of the matching pixels. The last test also lays the text out with
 * the canvas's own layouter and requires the painted ink to fall inside the boxes that layout
 * gave.
 */
#include <gtest/gtest.h>

#include <string>

#include "canvas_helpers.h"
#include "common/quiet_log.h"
#include "engine/render/draw_list.h"
#include "engine/sdl/offscreen_canvas.h"
#include "engine/ui/text_label.h"

namespace engine {
namespace {

using test::FindInk;
using test::InkBox;

bool IsInk(Color c) { return test::Brightness(c) > 0.15f; }
// Asking for twice as much red as green rejects white text, whose channels are equal, at any
// brightness.
bool IsRedInk(Color c) { return c.r > 0.3f && c.r > 2 * c.g; }
// Green alone is enough to tell white from red here, since the red runs have no green.
bool IsWhiteInk(Color c) { return c.g > 0.3f; }

DrawList BlackList() {
    DrawList list;
    list.SetClearColor(Color::Black());
    return list;
}

TEST(TextPainting, DrawsChineseTextWithItsColourAndAlpha) {
    const FontFile* font = test::SystemFont();
    // A null font would make the canvas skip the text, so the test stops here instead of failing
    // later on missing ink.
    ASSERT_NE(font, nullptr);
    OffscreenCanvas canvas(200, 60, test::kAssets, font);
    DrawList list = BlackList();
    list.Add(DrawText{"谢谢游玩！", {10, 10}, 32, Color{1, 0, 0, 0.5f}});
    canvas.Paint(list);

    const InkBox ink = FindInk(canvas, IsInk);
    EXPECT_GT(ink.pixels, 200);
    EXPECT_GE(ink.left, 10);
    EXPECT_GE(ink.top, 10);
    float brightest = 0.0f;
    float otherChannels = 0.0f;
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            brightest = std::max(brightest, canvas.Pixel(x, y).r);
            otherChannels = std::max({otherChannels, canvas.Pixel(x, y).g, canvas.Pixel(x, y).b});
        }
    }
    // Fully covered pixels blend red 1 at alpha 0.5 over black, giving 0.5; glyph edges are
    // dimmer, which is why the brightest pixel is the one checked.
    EXPECT_NEAR(brightest, 0.5f, 0.03f);
    EXPECT_LT(otherChannels, 0.02f);
}

TEST(TextPainting, SkipsTextWithoutAFontAndSaysSoOnce) {
    test::QuietLog log;
    OffscreenCanvas canvas(100, 40, test::kAssets, nullptr);
    DrawList list = BlackList();
    list.Add(DrawText{"hello", {0, 0}, 20, Color::White()});
    canvas.Paint(list);
    // The second paint shows that the missing font is not reported again on every frame.
    canvas.Paint(list);
    EXPECT_TRUE(FindInk(canvas, IsInk).Empty());
    EXPECT_EQ(log.Texts().size(), 1u);
}

// The layout's boxes and the painted runs must agree, or links and carets
// land beside the words they belong to.
TEST(TextPainting, PaintsRunsInsideTheBoxesLaidOutForThem) {
    const FontFile* font = test::SystemFont();
    ASSERT_NE(font, nullptr);
    constexpr int kHeight = 80;
    OffscreenCanvas canvas(320, kHeight, test::kAssets, font);
    const RichText text = RichText::Parse("Wave, <color=#FF0000>谢谢 jj</color> ok");
    const TextLayout layout =
        canvas.Layouter()->Layout(text, Rect{12, 0, 0, kHeight - 10}, TextLayoutSettings{28.0f, 1.0f});
    ASSERT_EQ(layout.lines.size(), 1u);
    const TextLine& line = layout.lines[0];

    // One run per style, drawn from its first box, in y-down pixels.
    const struct {
        // Character ranges with an exclusive end: "Wave, " is 0..5, the red part 6..10 and " ok"
        // 11..13.
        std::size_t first, end;
        Color color;
    } runs[] = {{0, 6, Color::White()}, {6, 11, Color{1, 0, 0, 1}}, {11, 14, Color::White()}};
    // The layout is y-up and painting y-down: the line's top at 70 in the layout becomes 80 - 70 =
    // 10 on the canvas.
    const float lineTop = kHeight - line.box.Max().y;
    const auto paintRuns = [&](bool white, bool red) {
        DrawList list = BlackList();
        for (const auto& run : runs) {
            // Skipped runs leave their space empty, because each remaining run is placed by its
            // own box and not after the run before it.
            if (run.color == Color::White() ? !white : !red) continue;
            const std::size_t begin = layout.chars[run.first].byte;
            // Boxes count characters while substr needs bytes. The red run goes from byte 6 to
            // byte 15, where character 11 starts; the last run has no next character and ends with
            // the string.
            const std::size_t end = run.end < layout.chars.size() ? layout.chars[run.end].byte : text.plain.size();
            list.Add(DrawText{
                text.plain.substr(begin, end - begin), {layout.chars[run.first].box.x, lineTop}, 28.0f, run.color});
        }
        canvas.Paint(list);
    };

    // Allows for antialiasing and for glyphs that reach slightly past their boxes.
    constexpr float kSlack = 2.0f;
    paintRuns(true, true);
    const InkBox red = FindInk(canvas, IsRedInk);
    ASSERT_FALSE(red.Empty());
    EXPECT_GE(red.left, layout.chars[6].box.x - kSlack);
    EXPECT_LE(red.right, layout.chars[10].box.Max().x + kSlack);
    EXPECT_GE(red.top, lineTop - kSlack);
    EXPECT_LE(red.bottom, lineTop + line.box.height + kSlack);

    // Every glyph's ink sits in its own box: 谢, 谢, j, j.
    for (std::size_t i : {6u, 7u, 9u, 10u}) {
        const Rect& b = layout.chars[i].box;
        int inside = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = static_cast<int>(b.x); x < static_cast<int>(b.Max().x); ++x)
                inside += IsRedInk(canvas.Pixel(x, y));
        }
        EXPECT_GT(inside, 10) << i;
    }

    // With the red run left out, any ink found in its place must come from a white run painted too
    // wide or too far over.
    paintRuns(true, false);
    const InkBox white = FindInk(canvas, IsWhiteInk);
    ASSERT_FALSE(white.Empty());
    EXPECT_GE(white.left, layout.chars[0].box.x - kSlack);
    EXPECT_LE(white.right, line.box.Max().x + kSlack);
    // Nothing white where the red run goes.
    int whiteInRed = 0;
    for (int y = 0; y < kHeight; ++y) {
        // The gap is narrowed by the slack on both sides, so a slight overhang from the
        // neighbouring white runs does not count.
        for (int x = static_cast<int>(layout.chars[6].box.x + kSlack);
             x < static_cast<int>(layout.chars[10].box.Max().x - kSlack); ++x) {
            whiteInRed += IsWhiteInk(canvas.Pixel(x, y));
        }
    }
    EXPECT_EQ(whiteInRed, 0);
}

}  // namespace
}  // namespace engine
