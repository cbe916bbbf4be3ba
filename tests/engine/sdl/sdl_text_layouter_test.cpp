/*
 * Checks how SdlTextLayouter turns parsed rich text into character and line boxes: tiling,
 * wrapping, alignment, markup sizes, reuse of earlier layouts and the fallback for a font that
 * will not open. Most tests share a fixture holding one layouter on a system font, and take their
 * expected positions from its own TextWidth and LineHeight, so no font metrics are written down
 * here. Boxes are y-up, with the first line at the top of the box, and a box width of 0 means
 * lines are not wrapped.
 */
#include "engine/sdl/sdl_text_layouter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "canvas_helpers.h"
#include "common/quiet_log.h"
#include "engine/sdl/offscreen_canvas.h"

namespace engine {
namespace {

using ::testing::ElementsAreArray;

constexpr float kSize = 20.0f;

class SdlTextLayouterTest : public ::testing::Test {
protected:
    void SetUp() override {
        const FontFile* font = test::SystemFont();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
        // layouter.
        ASSERT_NE(font, nullptr) << "install fonts-wqy-microhei";
        fonts_ = std::make_shared<SdlFonts>(*font);
        layouter_ = std::make_unique<SdlTextLayouter>(fonts_);
    }

    TextLayout LayOut(const std::string& text, Rect box, TextAlignment alignment = TextAlignment::TopLeft) const {
        return layouter_->Layout(RichText::Parse(text), box, TextLayoutSettings{kSize, 1.0f, alignment});
    }
    float Width(const std::string& text, float size = kSize) const { return layouter_->TextWidth(text, size); }

    std::shared_ptr<SdlFonts> fonts_;
    std::unique_ptr<SdlTextLayouter> layouter_;
};

// Gives, for each line, the index of its first character; these are code point indices, not bytes.
std::vector<std::size_t> LineStarts(const TextLayout& layout) {
    std::vector<std::size_t> starts;
    for (const auto& line : layout.lines) starts.push_back(line.firstChar);
    return starts;
}

TEST_F(SdlTextLayouterTest, GivesEveryCodePointABoxAndTilesEachLine) {
    // Zero width leaves only the newline to break the text, and the box's top edge is at y = 100.
    const TextLayout layout = LayOut("Hi 谢谢！\nab", {0, 0, 0, 100});
    ASSERT_EQ(layout.chars.size(), 9u);
    ASSERT_EQ(layout.lines.size(), 2u);
    // Each Chinese character, and the full-width exclamation mark, takes three bytes in UTF-8,
    // hence the steps 3, 6, 9, 12. The newline counts as the last character of the line it ends.
    const std::size_t bytes[] = {0, 1, 2, 3, 6, 9, 12, 13, 14};
    const std::size_t lines[] = {0, 0, 0, 0, 0, 0, 0, 1, 1};
    const float lineHeight = layouter_->LineHeight(kSize);
    EXPECT_GT(lineHeight, kSize);
    for (std::size_t i = 0; i < layout.chars.size(); ++i) {
        const LaidOutChar& c = layout.chars[i];
        EXPECT_EQ(c.byte, bytes[i]) << i;
        EXPECT_EQ(c.line, lines[i]) << i;
        EXPECT_EQ(c.box.height, lineHeight) << i;
        EXPECT_EQ(c.box.y, 100 - lineHeight * static_cast<float>(lines[i] + 1)) << i;
        if (c.code == U'\n') {
            EXPECT_EQ(c.box.width, 0.0f);
        } else {
            EXPECT_GT(c.box.width, 0.0f) << i;
        }
        // Exact equality is meant: neighbours on a line share an edge, with neither gap nor
        // overlap.
        if (i > 0 && lines[i - 1] == lines[i]) {
            EXPECT_EQ(c.box.x, layout.chars[i - 1].box.Max().x) << i;
        }
    }
    EXPECT_GT(layout.chars[4].box.width, layout.chars[1].box.width * 1.5f);  // 谢 against i
    EXPECT_EQ(layout.chars[0].box.x, 0.0f);
    EXPECT_EQ(layout.chars[7].box.x, 0.0f);
    EXPECT_FLOAT_EQ(layout.lines[0].box.width, Width("Hi 谢谢！"));
}

TEST_F(SdlTextLayouterTest, BreaksLinesAtNewlinesAndWrapsWordsAtTheBoxWidth) {
    // `starts` counts code points. In "one\n\ntwo" the newlines are 3 and 4, so the empty line
    // starts at 4 and "two" at 5. After "trailing\n" comes an empty line starting at 9, one past
    // the last character, and even empty text has one line.
    const struct {
        const char* text;
        std::string fits;  // the box is just wide enough for this
        std::vector<std::size_t> starts;
    } cases[] = {
        {"see the credits", "see the cred", {0, 8}},  // "credits" moves down whole
        {"abcdefghij", "abcde", {0, 5}},              // too long for any line: cut
        {"ab cdefghij", "cdefg", {0, 3, 8}},          // moved down, then still cut
        {"谢谢游玩！", "谢谢", {0, 2, 4}},
        {"one\n\ntwo", "", {0, 4, 5}},
        {"trailing\n", "", {0, 9}},
        {"", "abc", {0}},
    };
    for (const auto& c : cases) {
        // The half pixel keeps rounding from pushing out the last character that should fit; an
        // empty `fits` gives width 0, which turns wrapping off.
        const float width = c.fits.empty() ? 0.0f : Width(c.fits) + 0.5f;
        EXPECT_THAT(LineStarts(LayOut(c.text, {0, 0, width, 500})), ElementsAreArray(c.starts)) << c.text;
    }
}

TEST_F(SdlTextLayouterTest, AlignsLinesAndSquashesSpacesAtAWrap) {
    // One pixel too narrow for the whole text, so "b" wraps and starts the second line at
    // character 3.
    const Rect box{10, 20, Width("a  b") - 1, 200};
    const float lineHeight = layouter_->LineHeight(kSize);
    const struct {
        TextAlignment alignment;
        float lineX;  // of the line "a"
        // The box spans y 20..220. Two lines centred on its middle, 120, reach one line height
        // above it; two lines resting on the bottom reach 20 plus two line heights.
        float top;
    } cases[] = {
        {TextAlignment::TopLeft, 10, 220},
        {TextAlignment::TopRight, 10 + box.width - Width("a"), 220},
        {TextAlignment::MiddleCenter, 10 + (box.width - Width("a")) / 2, 120 + lineHeight},
        {TextAlignment::BottomLeft, 10, 20 + 2 * lineHeight},
    };
    for (const auto& c : cases) {
        const TextLayout layout = LayOut("a  b", box, c.alignment);
        ASSERT_THAT(LineStarts(layout), ElementsAreArray({0u, 3u}));
        EXPECT_FLOAT_EQ(layout.lines[0].box.x, c.lineX);
        // The spaces at the wrap add nothing to the line's width; otherwise right and centre
        // alignment would shift the visible "a" to the left.
        EXPECT_FLOAT_EQ(layout.lines[0].box.width, Width("a"));
        EXPECT_FLOAT_EQ(layout.lines[0].box.Max().y, c.top);
        EXPECT_EQ(layout.chars[1].box.width, 0.0f);
        EXPECT_EQ(layout.chars[2].box.x, layout.lines[0].box.Max().x);
    }
}

TEST_F(SdlTextLayouterTest, SizesRunsFromTheirMarkupAndStartsEachStretchExactly) {
    // The second setting scales sizes given in markup but not the base size: <size=20> becomes 40
    // while the plain text stays at 10.
    const TextLayout layout = layouter_->Layout(RichText::Parse("<size=20>AV</size>AV<color=#FF0000>AV</color>"),
                                                {0, 0, 0, 100}, TextLayoutSettings{10.0f, 2.0f});
    ASSERT_EQ(layout.chars.size(), 6u);
    EXPECT_EQ(layout.chars[0].size, 40.0f);
    EXPECT_EQ(layout.chars[2].size, 10.0f);
    // The largest run on a line sets the height of the whole line.
    EXPECT_EQ(layout.lines[0].box.height, layouter_->LineHeight(40));
    // Each stretch begins where the one before it ends as drawn whole.
    EXPECT_FLOAT_EQ(layout.chars[2].box.x, Width("AV", 40));
    // The middle and last "AV" have the same size, but the colour tag still starts a new stretch,
    // so they are measured separately and not as one "AVAV".
    EXPECT_FLOAT_EQ(layout.chars[4].box.x, Width("AV", 40) + Width("AV", 10));
    EXPECT_FLOAT_EQ(layout.lines[0].box.width, Width("AV", 40) + 2 * Width("AV", 10));
}

// Compares character boxes and sizes exactly, but lines only by their number.
bool SameBoxes(const TextLayout& a, const TextLayout& b) {
    if (a.chars.size() != b.chars.size() || a.lines.size() != b.lines.size()) return false;
    for (std::size_t i = 0; i < a.chars.size(); ++i) {
        if (a.chars[i].box != b.chars[i].box || a.chars[i].size != b.chars[i].size) return false;
    }
    return true;
}

// Layouts are remembered; anything that changes the result must miss.
TEST_F(SdlTextLayouterTest, RemembersLayoutsOnlyForTheSameTextBoxAndSettings) {
    // The rows differ from one another by as little as one input: box width, alignment, base size,
    // markup size, markup scale or the text itself. The <size=9> and <size=12> rows have the same
    // plain text, so a lookup by plain text alone would mix them up.
    const struct {
        const char* text;
        Rect box;
        TextLayoutSettings settings;
    } cases[] = {
        {"see the credits", {0, 0, 100, 300}, {20.0f, 1.0f, TextAlignment::TopLeft}},
        {"see the credits", {0, 0, 60, 300}, {20.0f, 1.0f, TextAlignment::TopLeft}},
        {"see the credits", {0, 0, 100, 300}, {20.0f, 1.0f, TextAlignment::BottomRight}},
        {"see the credits", {0, 0, 100, 300}, {26.0f, 1.0f, TextAlignment::TopLeft}},
        {"see <size=9>the</size> credits", {0, 0, 100, 300}, {20.0f, 1.0f, TextAlignment::TopLeft}},
        {"see <size=9>the</size> credits", {0, 0, 100, 300}, {20.0f, 3.0f, TextAlignment::TopLeft}},
        {"see <size=12>the</size> credits", {0, 0, 100, 300}, {20.0f, 1.0f, TextAlignment::TopLeft}},
        {"see the credit", {0, 0, 100, 300}, {20.0f, 1.0f, TextAlignment::TopLeft}},
    };
    // The first round tempts the layouter to reuse a near match; the second asks again for layouts
    // it has already made, in between all the others.
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            const RichText text = RichText::Parse(c.text);
            // A new layouter has nothing remembered, so its result serves as the reference.
            const TextLayout fresh = SdlTextLayouter(fonts_).Layout(text, c.box, c.settings);
            EXPECT_TRUE(SameBoxes(layouter_->Layout(text, c.box, c.settings), fresh)) << c.text << " round " << round;
        }
    }
}

// A label sliding across the screen keeps its box's size: it is measured
// once, and each frame's layout is the first one moved with the box.
TEST_F(SdlTextLayouterTest, MeasuresAMovingBoxOnceAndMovesItsLayout) {
    // Counts measurements by overriding TextWidth, which works because Layout measures through
    // that virtual call. The counter is mutable because TextWidth is const.
    struct Counting : SdlTextLayouter {
        using SdlTextLayouter::SdlTextLayouter;
        float TextWidth(std::string_view utf8, float size) const override {
            ++measured;
            return SdlTextLayouter::TextWidth(utf8, size);
        }
        mutable int measured = 0;
    };
    const Counting layouter(fonts_);
    const RichText text = RichText::Parse("see the\n<size=30>credits</size>");
    const TextLayoutSettings settings{kSize, 1.0f, TextAlignment::MiddleCenter};
    const Rect first{12.0f, 40.0f, 90.0f, 120.0f};
    const TextLayout there = layouter.Layout(text, first, settings);
    const int measuredOnce = layouter.measured;
    // Without this, a Layout that bypassed the override would pass the final comparison as 0 == 0.
    ASSERT_GT(measuredOnce, 0);
    for (const Vec2 by : {Vec2{0.5f, 0.0f}, Vec2{-300.25f, 7.0f}, Vec2{1000.0f, -1000.0f}}) {
        const TextLayout moved = layouter.Layout(text, {first.x + by.x, first.y + by.y, 90.0f, 120.0f}, settings);
        ASSERT_EQ(moved.chars.size(), there.chars.size());
        for (std::size_t i = 0; i < moved.chars.size(); ++i) {
            // Adding the offset in floats can round, so positions get a small tolerance; widths
            // are not touched by a move and must match exactly.
            EXPECT_NEAR(moved.chars[i].box.x, there.chars[i].box.x + by.x, 1e-3f) << i;
            EXPECT_NEAR(moved.chars[i].box.y, there.chars[i].box.y + by.y, 1e-3f) << i;
            EXPECT_EQ(moved.chars[i].box.width, there.chars[i].box.width) << i;
        }
        ASSERT_EQ(moved.lines.size(), there.lines.size());
        for (std::size_t l = 0; l < moved.lines.size(); ++l) {
            EXPECT_NEAR(moved.lines[l].box.x, there.lines[l].box.x + by.x, 1e-3f) << l;
            EXPECT_NEAR(moved.lines[l].box.y, there.lines[l].box.y + by.y, 1e-3f) << l;
        }
    }
    // Three moved layouts later the count has not changed, so none of them measured text again.
    EXPECT_EQ(layouter.measured, measuredOnce);
}

TEST(SdlTextLayouter, FollowsTheMonospaceRulesWhenTheFontWillNotOpen) {
    test::QuietLog log;
    // An SVG image is not a font, so opening it fails and the layouter has to fall back.
    const auto fonts = std::make_shared<SdlFonts>(FontFile{test::kAssets / "shapes/arrow.svg", 0});
    const SdlTextLayouter layouter(fonts);
    // Covers a plain wrap, a word too long for its line, a run of spaces at a wrap, and unwrapped
    // multi-byte text with a sized run and an empty line.
    const struct {
        const char* text;
        Rect box;
        TextAlignment alignment;
    } cases[] = {
        {"see the credits", {0, 0, 100, 300}, TextAlignment::TopLeft},
        {"ab cdefghijkl", {5, 5, 50, 300}, TextAlignment::MiddleCenter},
        {"a    b", {0, 0, 30, 300}, TextAlignment::TopRight},
        {"谢谢<size=30>游玩</size>！\n\nx", {0, 0, 0, 300}, TextAlignment::BottomRight},
    };
    for (const auto& c : cases) {
        const TextLayoutSettings settings{20.0f, 1.0f, c.alignment};
        const TextLayout ours = layouter.Layout(RichText::Parse(c.text), c.box, settings);
        const TextLayout mono = MonospaceLayouter().Layout(RichText::Parse(c.text), c.box, settings);
        ASSERT_EQ(ours.chars.size(), mono.chars.size()) << c.text;
        for (std::size_t i = 0; i < ours.chars.size(); ++i) {
            EXPECT_EQ(ours.chars[i].box, mono.chars[i].box) << c.text << " #" << i;
            EXPECT_EQ(ours.chars[i].line, mono.chars[i].line) << c.text << " #" << i;
        }
    }
    // Four layouts, but the font failure is logged only once.
    EXPECT_EQ(log.Texts().size(), 1u);
}

}  // namespace
}  // namespace engine
