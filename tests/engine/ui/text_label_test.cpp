/*
 * Checks how text becomes placed characters and how a label finds the link under a point. The
 * first tests call the monospace layouter directly, with parsed text and a box, and compare
 * character boxes, line starts and alignment. The fixture tests go through a label on a canvas,
 * where the text is parsed, laid out in the label's rectangle and searched by position. The
 * default layouter is shared by the whole process, so the test that replaces it must put it back.
 * The y axis points up, so later lines have smaller y.
 */
#include "engine/ui/text_label.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/headless/headless_backend.h"

using engine::Canvas;
using engine::HeadlessBackend;
using engine::MonospaceLayouter;
using engine::Rect;
using engine::RectTransform;
using engine::RichText;
using engine::TextAlignment;
using engine::TextLabel;
using engine::TextLayout;
using engine::TextLayoutSettings;
using ::testing::ElementsAreArray;

namespace {

TextLayout LayOut(const char* text, Rect box, TextAlignment alignment = TextAlignment::TopLeft) {
    return MonospaceLayouter().Layout(RichText::Parse(text), box, TextLayoutSettings{20.0f, 1.0f, alignment});
}

// Starts are counted in characters, not bytes, and a newline counts as one character.
std::vector<std::size_t> LineStarts(const TextLayout& layout) {
    std::vector<std::size_t> starts;
    for (const auto& line : layout.lines) starts.push_back(line.firstChar);
    return starts;
}

// Narrow characters take 10 and wide ones 20, so x runs 0, 10, 30, 50. Byte offsets jump by 3
// after each wide character, its length in UTF-8. The line hangs from the top of the box: 100 - 24
// = 76.
TEST(TextLabelLayout, GivesWideCharactersAFullAdvance) {
    const TextLayout layout = LayOut("a谢！b", {0, 0, 1000, 100});
    ASSERT_EQ(layout.chars.size(), 4u);
    const float xs[] = {0, 10, 30, 50};
    const float widths[] = {10, 20, 20, 10};
    const std::size_t bytes[] = {0, 1, 4, 7};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(layout.chars[i].box, (Rect{xs[i], 76, widths[i], 24})) << i;
        EXPECT_EQ(layout.chars[i].byte, bytes[i]) << i;
    }
    EXPECT_EQ(layout.chars[1].code, U'谢');

    // Each pair straddles one end of a wide range: 2E80 to 9FFF, F900 to FAFF and FF00 to FFEF,
    // with both ends included.
    const struct {
        char32_t code;
        bool wide;
    } edges[] = {{0x2E7F, false}, {0x2E80, true},  {0x9FFF, true},  {0xA000, false}, {0xF8FF, false}, {0xF900, true},
                 {0xFAFF, true},  {0xFB00, false}, {0xFEFF, false}, {0xFF00, true},  {0xFFEF, true},  {0xFFF0, false}};
    for (const auto& e : edges)
        EXPECT_EQ(MonospaceLayouter::IsWide(e.code), e.wide) << std::hex << static_cast<unsigned>(e.code);
}

// A width of 100 holds ten narrow characters and 50 holds five. Two wide characters take 40 of 50
// and a third would not fit, hence the starts 0, 2, 4. A newline at the very end opens an empty
// last line, and empty text still has one line.
TEST(TextLabelLayout, BreaksLinesAtNewlinesAndWrapsWords) {
    const struct {
        const char* text;
        float width;
        std::vector<std::size_t> starts;
    } cases[] = {
        {"see the credits", 100, {0, 8}},  // "credits" moves down whole
        {"abcdefghijkl", 50, {0, 5, 10}},  // too long for any line: cut
        {"ab cdefghijkl", 50, {0, 3, 8}},  // moved down, then still cut
        {"谢谢游玩！", 50, {0, 2, 4}},
        {"one\n\ntwo", 1000, {0, 4, 5}},
        {"trailing\n", 1000, {0, 9}},
        {"no width means no wrapping", 0, {0}},
        {"", 100, {0}},
    };
    for (const auto& c : cases) {
        EXPECT_THAT(LineStarts(LayOut(c.text, {0, 0, c.width, 500})), ElementsAreArray(c.starts)) << c.text;
    }
}

// The four spaces would bring the first line to 50 in a box of 30. They stay in the character list
// with zero width, so indexes still match the text and "b" is character 5.
TEST(TextLabelLayout, SpacesAtAWrapTakeNoRoom) {
    const TextLayout layout = LayOut("a    b", {0, 0, 30, 500}, TextAlignment::TopRight);
    ASSERT_THAT(LineStarts(layout), ElementsAreArray({0u, 5u}));
    EXPECT_EQ(layout.lines[0].box.width, 10.0f);
    EXPECT_EQ(layout.chars[0].box.x, 20.0f);  // right-aligned as if the spaces were not there
    for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(layout.chars[i].box.width, 0.0f) << i;
}

// For the middle row, two lines take 48 of 100, leaving 26 above: 200 - 26 - 24 = 150 for the
// first line and 126 for the second. Centred, the 20 wide line starts at 100 + 90 = 190.
TEST(TextLabelLayout, AlignsEachLineInTheBox) {
    // Lines 20 and 30 wide, 24 tall, in a 200x100 box at (100, 100).
    const struct {
        TextAlignment alignment;
        float x0, x1, y0, y1;
    } cases[] = {
        {TextAlignment::TopLeft, 100, 100, 176, 152},      {TextAlignment::TopCenter, 190, 185, 176, 152},
        {TextAlignment::TopRight, 280, 270, 176, 152},     {TextAlignment::MiddleLeft, 100, 100, 150, 126},
        {TextAlignment::MiddleCenter, 190, 185, 150, 126}, {TextAlignment::MiddleRight, 280, 270, 150, 126},
        {TextAlignment::BottomLeft, 100, 100, 124, 100},   {TextAlignment::BottomCenter, 190, 185, 124, 100},
        {TextAlignment::BottomRight, 280, 270, 124, 100},
    };
    for (const auto& c : cases) {
        const TextLayout layout = LayOut("ab\ncde", {100, 100, 200, 100}, c.alignment);
        ASSERT_EQ(layout.lines.size(), 2u);
        const int which = static_cast<int>(c.alignment);
        EXPECT_EQ(layout.chars[0].box.x, c.x0) << which;
        // Character 3 is "c", the first of the second line, because the newline is character 2.
        EXPECT_EQ(layout.chars[3].box.x, c.x1) << which;
        EXPECT_EQ(layout.chars[0].box.y, c.y0) << which;
        EXPECT_EQ(layout.chars[3].box.y, c.y1) << which;
        EXPECT_EQ(layout.chars[3].line, 1u) << which;
    }
}

// A character's box keeps its own width but takes the height of its line, so the "b" of size 20 is
// 10 wide and 48 tall. The next line is only 12 tall and starts right below: 152 - 12 = 140.
TEST(TextLabelLayout, TallestCharacterSetsTheLineHeight) {
    const TextLayout layout = LayOut("<size=40>A</size>b\n<size=10>c</size>", {0, 0, 1000, 200});
    EXPECT_EQ(layout.chars[0].box, (Rect{0, 152, 20, 48}));
    EXPECT_EQ(layout.chars[1].box, (Rect{20, 152, 10, 48}));
    EXPECT_EQ(layout.chars[3].box, (Rect{0, 140, 5, 12}));  // smaller than the label's size
    EXPECT_EQ(layout.chars[0].size, 40.0f);
}

// A label in a 400x200 box at (400, 300) on a 1200x800 canvas, 20 px text:
// characters 10 wide, rows 24 tall from the top, 40 characters a row.
class TextLabelTest : public ::testing::Test {
protected:
    // The rectangle is given a size but no position, which centres it on the canvas: (1200 - 400)
    // / 2 = 400 and (800 - 200) / 2 = 300.
    TextLabelTest() {
        auto& root = app.GetScene().CreateObject("canvas");
        canvas = &root.AddComponent<Canvas>();
        canvas->screenSize = {1200, 800};
        auto& object = app.GetScene().CreateObject("label", &root);
        rect = &object.AddComponent<RectTransform>();
        rect->sizeDelta = {400, 200};
        label = &object.AddComponent<TextLabel>();
        label->fontSize = 20;
    }

    static constexpr float kRow0 = 490;  // middle of the first row
    // Inside the second row, which spans y 452 to 476.
    static constexpr float kRow1 = 466;

    HeadlessBackend app;
    Canvas* canvas = nullptr;
    RectTransform* rect = nullptr;
    TextLabel* label = nullptr;
};

// The first row spans y 476 to 500. Its bottom edge counts as inside and its top edge does not, so
// the point at 476 finds the link and the one at 500 finds nothing.
TEST_F(TextLabelTest, LinkAtFindsOnlyLinkCharacters) {
    label->text = "Press <link=\"play\">here</link> to start";  // "here" spans x 460 to 500
    const struct {
        engine::Vec2 point;
        std::optional<std::string> link;
    } cases[] = {
        {{465, kRow0}, "play"},       {{499.9f, 476}, "play"},      {{405, kRow0}, std::nullopt},
        {{505, kRow0}, std::nullopt}, {{465, kRow1}, std::nullopt}, {{465, 500}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(label->LinkAt(c.point), c.link) << c.point.x << "," << c.point.y;
}

// The link starts at character 28, x 680. "team" would cover characters 38 to 41, past the 40 in a
// row, so it moves down whole to x 400 to 440 and the full stop follows at 440.
TEST_F(TextLabelTest, LinkAtFollowsALinkOntoTheNextLine) {
    label->text = "Thanks for playing! Made by <link=credits>the whole team</link>.";
    EXPECT_EQ(label->LinkAt({685, kRow0}), "credits");     // "the", end of the first row
    EXPECT_EQ(label->LinkAt({405, kRow1}), "credits");     // "team" was wrapped down
    EXPECT_EQ(label->LinkAt({445, kRow1}), std::nullopt);  // the closing '.'
    EXPECT_EQ(label->LinkAt({675, kRow0}), std::nullopt);  // the space before the link
}

// Characters are 10 wide from x 400, so "ab" ends at 420, "cd" at 440 and "ef" at 460. After the
// inner link closes, the outer one applies again.
TEST_F(TextLabelTest, LinkAtPrefersTheInnerLinkAndKeepsEmptyIds) {
    label->text = "<link=outer>ab<link=inner>cd</link>ef</link> <link=\"\">gh</link>";
    EXPECT_EQ(label->LinkAt({405, kRow0}), "outer");
    EXPECT_EQ(label->LinkAt({425, kRow0}), "inner");
    EXPECT_EQ(label->LinkAt({445, kRow0}), "outer");
    EXPECT_EQ(label->LinkAt({475, kRow0}), "");
}

// Both fields are written directly, with no call to tell the label, so each lookup has to notice
// the change itself. With rich text off, the tags are ordinary characters and make no link.
TEST_F(TextLabelTest, ReparsesWhenTextOrModeChanges) {
    label->text = "<link=a>x</link>";
    EXPECT_EQ(label->LinkAt({405, kRow0}), "a");
    label->richText = false;
    EXPECT_EQ(label->Parsed().plain, "<link=a>x</link>");
    EXPECT_EQ(label->LinkAt({405, kRow0}), std::nullopt);
    label->richText = true;
    label->text = "<link=b>x</link>";
    EXPECT_EQ(label->LinkAt({405, kRow0}), "b");
}

// The scale multiplies the label's size and sizes set by markup alike: 20 becomes 40 and 10
// becomes 20. The top of the box is at 600, so the 48 tall line starts at 552.
TEST_F(TextLabelTest, CanvasScaleAppliesToTextSizes) {
    canvas->scaleFactor = 2;  // the box becomes 800x400 at (200, 200)
    label->text = "a<size=10>b</size>";
    const TextLayout layout = label->Layout();
    EXPECT_EQ(layout.chars[0].box, (Rect{200, 552, 20, 48}));
    EXPECT_EQ(layout.chars[1].box, (Rect{220, 552, 10, 48}));
}

// With no rectangle the box is empty at the origin, so the line hangs below y 0, from -24. The
// link starts after 12 characters, at x 120.
TEST(TextLabelNoRect, LaysOutAtTheOriginWithoutWrapping) {
    HeadlessBackend app;
    auto& label = app.GetScene().CreateObject("bare").AddComponent<TextLabel>();
    label.fontSize = 20;
    label.text = "a long line <link=x>here</link>";
    const TextLayout layout = label.Layout();
    EXPECT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(layout.chars[0].box, (Rect{0, -24, 10, 24}));
    EXPECT_EQ(label.LinkAt({125, -12}), "x");
}

// Stands in for a font backend: every character in one 10x10 box.
class OneBoxLayouter : public engine::TextLayouter {
public:
    // Makes one entry per code point, not per byte, so that character indexes agree with those of
    // the parsed text.
    TextLayout Layout(const RichText& text, Rect, const TextLayoutSettings&) const override {
        TextLayout layout;
        for (std::size_t i = 0; i < engine::CountCodePoints(text.plain); ++i) {
            layout.chars.push_back({Rect{0, 0, 10, 10}, 0, 0, 0, 0});
        }
        layout.lines.push_back({0, layout.chars.size(), Rect{0, 0, 10, 10}});
        return layout;
    }
};

// Passing null brings back the built-in layouter. Doing so in a destructor covers every way out of
// the scope, so a replacement cannot leak into later tests.
struct DefaultLayouterGuard {
    ~DefaultLayouterGuard() { engine::TextLayouter::SetDefault(nullptr); }
};

TEST_F(TextLabelTest, UsesTheInstalledDefaultLayouter) {
    label->text = "<link=a>x</link>";
    {
        DefaultLayouterGuard restore;
        engine::TextLayouter::SetDefault(std::make_shared<OneBoxLayouter>());
        // The label's own box starts at (400, 300), so a hit at (5, 5) can only come from the
        // replacement layouter.
        EXPECT_EQ(label->LinkAt({5, 5}), "a");
    }
    // The same label with unchanged text must go back to the built-in layout, so a layout made by
    // the earlier layouter may not be reused.
    EXPECT_EQ(label->LinkAt({5, 5}), std::nullopt);
    EXPECT_EQ(label->LinkAt({405, kRow0}), "a");
}

}  // namespace

namespace {

// A label told to shrink to fit gives up size until its lines fit the box
// with a little air; text that fits already keeps its size.
TEST(TextLabelLayout, ShrinkToFitGivesUpSizeUntilTheTextFits) {
    // At size 20 the second text wraps to two lines, 48 tall against 40. The third is 36 tall
    // against 24, which shows that sizes set by markup shrink too.
    const struct {
        const char* text;
        Rect box;
        bool shrinks;
    } cases[] = {
        {"short", {0, 0, 400, 40}, false},
        {"a rather long label for its box", {0, 0, 200, 40}, true},  // wraps to lines too tall for the box
        {"<size=30>sized by markup</size>", {0, 0, 400, 24}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TextLabel plain, fitted;
        plain.text = fitted.text = c.text;
        fitted.shrinkToFit = true;
        const TextLayoutSettings settings{20.0f, 1.0f, TextAlignment::MiddleCenter};
        const TextLayout& wide = plain.LayoutIn(c.box, settings);
        const TextLayout& fit = fitted.LayoutIn(c.box, settings);
        // Stops here on an empty layout, since front() on an empty vector is undefined.
        ASSERT_FALSE(fit.chars.empty());
        if (!c.shrinks) {
            EXPECT_EQ(fit.chars.front().size, wide.chars.front().size);
            continue;
        }
        EXPECT_LT(fit.chars.front().size, wide.chars.front().size);
        // A smaller size alone is not enough: the lines together must be no taller than the box.
        float height = 0.0f;
        for (const auto& line : fit.lines) height += line.box.height;
        EXPECT_LE(height, c.box.height);
    }
}

}  // namespace
