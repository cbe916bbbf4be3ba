#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"

namespace engine {

// A stretch of the visible text drawn with something other than the label's
// own colour or size. Byte offsets into RichText::plain, end exclusive.
struct StyledRun {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::optional<Color> color;
    std::optional<float> size;  // pixels

    bool operator==(const StyledRun&) const = default;
};

// A clickable stretch of the visible text. Characters are code points, so a
// layouter's per-character output can be indexed with them directly.
struct TextLink {
    std::string id;
    std::size_t firstChar = 0;
    std::size_t endChar = 0;
    std::size_t beginByte = 0;
    std::size_t endByte = 0;

    bool operator==(const TextLink&) const = default;
};

// Label text with its markup taken out.
//
// Markup: <color=#RRGGBB> or <color=#RRGGBBAA> ... </color>, <size=N> ...
// </size> with N in pixels, and <link="id"> or <link=id> ... </link>. Values
// may be quoted. Tags nest, each kind on its own stack, so closing them out of
// order still does what the writer meant. Anything that is not one of these
// exact tags stays in the text as written, and an unclosed tag runs to the end.
struct RichText {
    std::string plain;
    // Sorted, non-overlapping and never empty; nesting is already resolved,
    // so each run carries the innermost colour and size in force. Text
    // outside every run uses the label's defaults.
    std::vector<StyledRun> runs;
    // In the order they were opened; a link inside another is listed after it.
    std::vector<TextLink> links;

    static RichText Parse(std::string_view source);
    // No markup at all: the source is shown as it is.
    static RichText Literal(std::string_view source);

    // The run covering this byte of `plain`, or null when it is unstyled.
    const StyledRun* RunAt(std::size_t byte) const;
};

// Reads the code point starting at `pos` and moves `pos` past it. A byte that
// does not start a well-formed sequence reads as U+FFFD and is stepped over on
// its own, so broken text still shows every byte as a character.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos);
std::size_t CountCodePoints(std::string_view text);

// Six uppercase hex digits, RRGGBB; alpha is left out.
std::string ColorToHex(Color color);
// "#RRGGBB" (opaque) or "#RRGGBBAA", digits in either case.
std::optional<Color> ParseHexColor(std::string_view text);

}  // namespace engine
