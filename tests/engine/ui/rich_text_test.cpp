/*
 * Tests the parser that turns text with colour, size and link tags into plain text, style runs and
 * link ranges, together with the UTF-8 and hex colour helpers. For the table of parse cases, the
 * result is flattened into short strings, so a row states its full expected outcome and a missing
 * or extra run shows up as a text difference. Tags that are malformed or unknown are expected to
 * stay in the plain text as written.
 */
#include "engine/ui/rich_text.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

using engine::Color;
using engine::ColorToHex;
using engine::ParseHexColor;
using engine::RichText;

namespace {

// Rounds to the nearest of 256 steps and writes the high digit first: 128 / 255 gives 128, which
// is "80". The channel must lie between 0 and 1, since nothing limits the value before it indexes
// the digits.
std::string Hex2(float channel) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const int v = static_cast<int>(std::lround(channel * 255.0f));
    return {kDigits[v >> 4], kDigits[v & 0xF]};
}

// Strips the padding decimals, so 12.500000 becomes 12.5. For 30.000000 the loop stops at the
// point, which is then removed too, and the zero of 30 survives.
std::string Trim(float v) {
    std::string s = std::to_string(v);
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

// "0-1 FF0000; 1-2 FF0000 s20" – alpha is added only when it is not opaque.
std::string DescribeRuns(const RichText& t) {
    std::string out;
    for (const auto& run : t.runs) {
        if (!out.empty()) out += "; ";
        out += std::to_string(run.begin) + "-" + std::to_string(run.end);
        // Colour is written before size whichever tag was opened first, so the expected strings
        // have to keep that order.
        if (run.color) out += " " + ColorToHex(*run.color) + (run.color->a != 1.0f ? Hex2(run.color->a) : "");
        if (run.size) out += " s" + Trim(*run.size);
    }
    return out;
}

// "id chars 0-3 bytes 0-9"
std::string DescribeLinks(const RichText& t) {
    std::string out;
    for (const auto& link : t.links) {
        if (!out.empty()) out += "; ";
        // The quotes make an empty id visible, as ''.
        out += "'" + link.id + "' chars " + std::to_string(link.firstChar) + "-" + std::to_string(link.endChar) +
               " bytes " + std::to_string(link.beginByte) + "-" + std::to_string(link.endByte);
    }
    return out;
}

struct ParseCase {
    const char* name;
    const char* source;
    const char* plain;
    const char* runs;
    const char* links;
};

// An inner colour holds until it is closed and then the outer one returns, hence three runs for
// nested colours. Tags of different kinds may close out of order: the colour ends after b while
// the size carries on over c. Links are listed in the order they open. Each Chinese character here
// takes three bytes, so two of them and a space are 3 characters but 7 bytes, and the link after
// them is chars 3-5, bytes 7-13.
const ParseCase kParseCases[] = {
    {"plain", "Hello, world", "Hello, world", "", ""},
    {"empty", "", "", "", ""},
    {"colour, lowercase digits", "a<color=#ff8000>b</color>c", "abc", "1-2 FF8000", ""},
    {"colour with alpha", "<color=#FF000080>x</color>", "x", "0-1 FF000080", ""},
    {"quoted colour", "<color=\"#00FF00\">x</color>", "x", "0-1 00FF00", ""},
    {"nested colours", "<color=#FF0000>a<color=#00FF00>b</color>c</color>", "abc", "0-1 FF0000; 1-2 00FF00; 2-3 FF0000",
     ""},
    {"size around colour", "<size=30>a<color=#0000FF>b</color></size>c", "abc", "0-1 s30; 1-2 0000FF s30", ""},
    {"closed out of order", "<color=#FF0000>a<size=20>b</color>c</size>", "abc", "0-1 FF0000; 1-2 FF0000 s20; 2-3 s20",
     ""},
    {"same style side by side merges", "<color=#FF0000>a</color><color=#FF0000>b</color>", "ab", "0-2 FF0000", ""},
    {"fractional size", "<size=12.5>x</size>", "x", "0-1 s12.5", ""},
    {"tags with nothing inside", "a<size=30></size>b", "ab", "", ""},
    {"link, quoted", "Go <link=\"play\">now</link>!", "Go now!", "", "'play' chars 3-6 bytes 3-6"},
    {"link, unquoted", "<link=credits>c</link>", "c", "", "'credits' chars 0-1 bytes 0-1"},
    {"quoted id may hold '>'", "<link=\"a>b\">x</link>", "x", "", "'a>b' chars 0-1 bytes 0-1"},
    {"empty id", "<link=\"\">x</link>", "x", "", "'' chars 0-1 bytes 0-1"},
    {"nested links", "<link=outer>a<link=inner>b</link>c</link>", "abc", "",
     "'outer' chars 0-3 bytes 0-3; 'inner' chars 1-2 bytes 1-2"},
    {"styled link", "<link=a><color=#FFFFFF>x</color></link>", "x", "0-1 FFFFFF", "'a' chars 0-1 bytes 0-1"},
    {"unclosed size runs to the end", "<size=30>abc", "abc", "0-3 s30", ""},
    {"unclosed link runs to the end", "x<link=a>abc", "xabc", "", "'a' chars 1-4 bytes 1-4"},
    // Shown as written.
    {"short colour", "<color=#12>x", "<color=#12>x", "", ""},
    {"less-than sign", "a < b", "a < b", "", ""},
    {"link without id", "<link>", "<link>", "", ""},
    {"close with nothing open", "a</color>b</size>c</link>", "a</color>b</size>c</link>", "", ""},
    {"unknown tag", "<b>bold</b>", "<b>bold</b>", "", ""},
    {"names are lowercase", "<COLOR=#FF0000>x", "<COLOR=#FF0000>x", "", ""},
    {"negative size", "<size=-3>x</size>", "<size=-3>x</size>", "", ""},
    {"zero size", "<size=0>x", "<size=0>x", "", ""},
    {"size with units", "<size=30px>x", "<size=30px>x", "", ""},
    {"cut off at the end", "abc<color=#FF0000", "abc<color=#FF0000", "", ""},
    {"unterminated quote", "<link=\"abc>x</link>", "<link=\"abc>x</link>", "", ""},
    {"stray '<' before a tag", "<<color=#FF0000>x</color>", "<x", "1-2 FF0000", ""},
    // Characters are code points, bytes are bytes.
    {"Chinese", "<link=thanks>谢谢游玩！</link>", "谢谢游玩！", "", "'thanks' chars 0-5 bytes 0-15"},
    {"Chinese before the link", "再见 <link=x>谢谢</link>", "再见 谢谢", "", "'x' chars 3-5 bytes 7-13"},
    {"broken byte counts as one character", "\377<link=a>b</link>", "\377b", "", "'a' chars 1-2 bytes 1-2"},
};

// Lets GoogleTest show a row by its name instead of a generic dump of the struct.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class RichTextParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParse, GivesPlainTextRunsAndLinks) {
    const ParseCase& c = GetParam();
    const RichText t = RichText::Parse(c.source);
    EXPECT_EQ(t.plain, c.plain);
    EXPECT_EQ(DescribeRuns(t), c.runs);
    EXPECT_EQ(DescribeLinks(t), c.links);
}

// GoogleTest wants test names that are unique and made of letters, digits and underscores.
// Dropping the rest turns "link, quoted" into "linkquoted", so rows must differ in more than
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, RichTextParse, ::testing::ValuesIn(kParseCases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p) {
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // can hold.
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    }
    return name;
});

TEST(RichTextRunAt, FindsTheInnermostStyleOrNothing) {
    // The index counts characters of the plain text "abcd": b has the size alone, c has both
    // styles, a and d have none.
    const RichText t = RichText::Parse("a<size=30>b<color=#FF0000>c</color></size>d");
    EXPECT_EQ(t.RunAt(0), nullptr);
    // Ends the test on a null result, as the next line dereferences it.
    ASSERT_NE(t.RunAt(1), nullptr);
    EXPECT_FALSE(t.RunAt(1)->color);
    ASSERT_NE(t.RunAt(2), nullptr);
    EXPECT_EQ(t.RunAt(2)->size, 30.0f);
    EXPECT_EQ(t.RunAt(2)->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(t.RunAt(3), nullptr);
    EXPECT_EQ(t.RunAt(99), nullptr);
}

TEST(RichTextLiteral, KeepsMarkupAsText) {
    // Passed through Parse, this text would become "x" with one run.
    const RichText t = RichText::Literal("<color=#FF0000>x</color>");
    EXPECT_EQ(t.plain, "<color=#FF0000>x</color>");
    EXPECT_TRUE(t.runs.empty());
    EXPECT_TRUE(t.links.empty());
}

TEST(RichTextUtf8, CountsEveryBrokenByteAsOneCharacter) {
    // A rejected sequence costs one character per byte: the surrogate's three bytes count 3.
    // Decoding then goes on with the next byte, so in "\350a" the lone lead byte and the a make 2.
    const struct {
        const char* text;
        std::size_t count;
    } cases[] = {
        {"abc", 3},
        {"谢谢游玩！", 5},
        {"\xF0\x9F\x98\x80", 1},  // four-byte form
        {"a\377b", 3},            // octal, so the escape cannot swallow the b
        {"\xE8\xB0", 2},          // cut short
        {"\350a", 2},             // lead byte then not a continuation
        {"\xC0\xAF", 2},          // overlong '/'
        {"\xED\xA0\x80", 3},      // surrogate
        {"\xF4\x90\x80\x80", 4},  // past U+10FFFF
    };
    for (const auto& c : cases) EXPECT_EQ(engine::CountCodePoints(c.text), c.count) << c.text;

    // The position is read and advanced by the call. A broken byte moves it by one, so nothing
    // valid after it is skipped, and a whole character moves it by its length.
    std::size_t pos = 0;
    EXPECT_EQ(engine::DecodeUtf8("\xC0\xAF", pos), U'\uFFFD');
    EXPECT_EQ(pos, 1u);
    pos = 0;
    EXPECT_EQ(engine::DecodeUtf8("谢", pos), U'谢');
    EXPECT_EQ(pos, 3u);
}

TEST(RichTextColorToHex, RoundsAndClampsEachChannel) {
    // NaN compares false with both limits of a clamp, and converting it to an integer is
    // undefined, so it needs a defined outcome, here 00.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Channels are multiplied by 255 and rounded: 0.998 gives 254.49, so 254 or FE, and 0.001
    // gives 0.255, so 00. Values outside the range, 2 and -1, end at FF and 00.
    const struct {
        Color color;
        const char* hex;
    } cases[] = {
        {{1, 0, 0, 1}, "FF0000"},          {{0.5f, 0.5f, 0.5f, 1}, "808080"},  // 127.5 rounds up
        {{0.2f, 0.4f, 0.6f, 1}, "336699"}, {{0.001f, 0.998f, 1.0f / 255.0f, 1}, "00FE01"},
        {{2, -1, 1, 1}, "FF00FF"},         {{1, 1, 1, 0}, "FFFFFF"},  // alpha left out
        {{nan, 0, 0, 1}, "000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(ColorToHex(c.color), c.hex) << c.hex;
}

TEST(RichTextParseHexColor, ReadsSixOrEightDigits) {
    EXPECT_EQ(ParseHexColor("#FF0000"), (Color{1, 0, 0, 1}));
    EXPECT_EQ(ParseHexColor("#00ff0080"), (Color{0, 1, 0, 128.0f / 255.0f}));
    // The '#' is required and the length must match exactly. One wrong character, even a trailing
    // space or the last digit, rejects the whole string rather than giving a partial colour.
    for (const char* bad : {"", "#", "FF0000", "#FF000", "#FF00000", "#GG0000", "#FF0000 ", "#FF00000G"}) {
        EXPECT_FALSE(ParseHexColor(bad)) << bad;
    }
    // Goes to floats and back. ColorToHex writes no '#', so one is put in front for parsing, and
    // the rounding has to undo the division by 255 exactly.
    for (const char* hex : {"000000", "808080", "1A2B3C", "FFFFFF"}) {
        EXPECT_EQ(ColorToHex(*ParseHexColor(std::string("#") + hex)), hex);
    }
}

}  // namespace
