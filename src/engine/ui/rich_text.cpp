/*
 * Converts marked-up text into plain text plus style runs and link ranges, and holds the UTF-8 and
 * hex colour helpers that go with it. The Parser looks for each '<', lets ReadTag judge the tag's
 * shape and Accepts its meaning, then appends the text before it and applies the tag to its
 * stacks. What fails either check stays in the text as written. Link ranges are recorded in bytes
 * while parsing and turned into character indices at the end, once the plain text is complete.
 */
#include "engine/ui/rich_text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

enum class TagKind { Color, Size, Link };

// `value` is a view into the source, so a Tag must not outlive it; Apply copies a link's id into a
// string.
struct Tag {
    TagKind kind = TagKind::Color;
    bool closing = false;
    std::string_view value;
    std::size_t length = 0;  // bytes of source the tag takes up, '<' to '>'
};

// Reads the tag starting at the '<' at `pos`, if it is one of ours in shape;
// whether its value makes sense is checked by the caller.
std::optional<Tag> ReadTag(std::string_view s, std::size_t pos) {
    std::size_t i = pos + 1;
    const bool closing = i < s.size() && s[i] == '/';
    if (closing) ++i;
    const std::size_t nameStart = i;
    while (i < s.size() && s[i] >= 'a' && s[i] <= 'z') ++i;
    // Only lower-case letters are gathered, so "<Size=20>" yields an empty name and is left as
    // text.
    const std::string_view name = s.substr(nameStart, i - nameStart);

    Tag tag;
    if (name == "color") {
        tag.kind = TagKind::Color;
    } else if (name == "size") {
        tag.kind = TagKind::Size;
    } else if (name == "link") {
        tag.kind = TagKind::Link;
    } else {
        return std::nullopt;
    }
    tag.closing = closing;

    if (closing) {
        if (i >= s.size() || s[i] != '>') return std::nullopt;
        tag.length = i + 1 - pos;
        return tag;
    }
    if (i >= s.size() || s[i] != '=') return std::nullopt;
    ++i;
    if (i < s.size() && s[i] == '"') {
        // Quoted, so an id may hold '<' or '>'.
        const std::size_t close = s.find('"', i + 1);
        if (close == std::string_view::npos || close + 1 >= s.size() || s[close + 1] != '>') return std::nullopt;
        tag.value = s.substr(i + 1, close - i - 1);
        i = close + 1;
    } else {
        // An unquoted value stops at the first '<', '>' or quote, and only '>' completes the tag.
        // In "<size=<size=20>" the first '<' is therefore left as text, and the second one still
        // starts a valid tag.
        const std::size_t close = s.find_first_of("<>\"", i);
        if (close == std::string_view::npos || s[close] != '>') return std::nullopt;
        tag.value = s.substr(i, close - i);
        i = close;
    }
    tag.length = i + 1 - pos;
    return tag;
}

// Reads plain decimals without a sign or exponent: "12.5" builds 12, then adds 5 * 0.1. "12." and
// ".5" pass, while "", ".", "-1" and "1e3" give nullopt.
std::optional<float> ParseSize(std::string_view v) {
    double value = 0.0;
    double scale = 1.0;
    bool digits = false;
    bool dot = false;
    for (const char c : v) {
        if (c >= '0' && c <= '9') {
            digits = true;
            if (dot) {
                scale /= 10.0;
                value += (c - '0') * scale;
            } else {
                value = value * 10.0 + (c - '0');
            }
        } else if (c == '.' && !dot) {
            dot = true;
        } else {
            return std::nullopt;
        }
    }
    // A zero size would hide the text, which is never what the writer meant.
    if (!digits || !(value > 0.0) || value > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(value);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Maps a channel to 0..255, clamping what lies outside 0..1. lround takes halves away from zero,
// so 0.5 becomes 127.5 and then 128.
int Channel255(float v) {
    if (!(v > 0.0f)) return 0;  // NaN lands here too
    if (v >= 1.0f) return 255;
    return static_cast<int>(std::lround(v * 255.0f));
}

// Each tag kind has its own stack, so kinds may overlap without nesting: after
// "<color=#FF0000><size=20>a</color>b", the b keeps size 20 and loses the colour. A Parser serves
// one Run, which moves its result out.
class Parser {
public:
    RichText Run(std::string_view s) {
        std::size_t textStart = 0;
        std::size_t pos = 0;
        while ((pos = s.find('<', pos)) != std::string_view::npos) {
            const std::optional<Tag> tag = ReadTag(s, pos);
            // textStart stays put on a rejected tag, so its characters go out with the next
            // Append.
            if (!tag || !Accepts(*tag)) {
                ++pos;  // shown as written
                continue;
            }
            // Appended before the tag is applied, since this text still belongs to the style in
            // force until here.
            Append(s.substr(textStart, pos - textStart));
            Apply(*tag);
            pos += tag->length;
            textStart = pos;
        }
        Append(s.substr(textStart));
        // Links left unclosed reach to the end of the text.
        for (const std::size_t open : openLinks_) out_.links[open].endByte = out_.plain.size();
        CountLinkChars();
        return std::move(out_);
    }

private:
    // A closing tag counts only while its kind is open, and an opening colour or size only if its
    // value parses. Apply relies on both when it pops a stack or dereferences the parsed value, so
    // it must run only on accepted tags.
    bool Accepts(const Tag& tag) {
        if (tag.closing) {
            switch (tag.kind) {
                case TagKind::Color:
                    return !colors_.empty();
                case TagKind::Size:
                    return !sizes_.empty();
                case TagKind::Link:
                    return !openLinks_.empty();
            }
        }
        switch (tag.kind) {
            case TagKind::Color:
                return ParseHexColor(tag.value).has_value();
            case TagKind::Size:
                return ParseSize(tag.value).has_value();
            case TagKind::Link:
                return true;  // any id, even an empty one
        }
        return false;
    }

    void Apply(const Tag& tag) {
        if (tag.closing) {
            switch (tag.kind) {
                case TagKind::Color:
                    colors_.pop_back();
                    break;
                case TagKind::Size:
                    sizes_.pop_back();
                    break;
                case TagKind::Link:
                    out_.links[openLinks_.back()].endByte = out_.plain.size();
                    openLinks_.pop_back();
                    break;
            }
            return;
        }
        switch (tag.kind) {
            case TagKind::Color:
                colors_.push_back(*ParseHexColor(tag.value));
                break;
            case TagKind::Size:
                sizes_.push_back(*ParseSize(tag.value));
                break;
            case TagKind::Link:
                // An index is kept rather than a pointer, because a link opened inside this one
                // can make the vector reallocate. It is taken before the push, when size() equals
                // the new entry's index.
                openLinks_.push_back(out_.links.size());
                out_.links.push_back({std::string(tag.value), 0, 0, out_.plain.size(), out_.plain.size()});
                break;
        }
    }

    void Append(std::string_view chunk) {
        if (chunk.empty()) return;
        const std::size_t begin = out_.plain.size();
        out_.plain += chunk;
        std::optional<Color> color;
        std::optional<float> size;
        if (!colors_.empty()) color = colors_.back();
        if (!sizes_.empty()) size = sizes_.back();
        // Unstyled text gets no run, which is why RunAt can return null inside the text.
        if (!color && !size) return;
        auto& runs = out_.runs;
        // Extends the last run when it touches this chunk and has the same style, so
        // "<size=20>a</size><size=20>b</size>" gives one run. Runs are added at the end of the
        // text only, so they stay sorted and do not overlap, as the search in RunAt requires.
        if (!runs.empty() && runs.back().end == begin && runs.back().color == color && runs.back().size == size) {
            runs.back().end = out_.plain.size();
        } else {
            runs.push_back({begin, out_.plain.size(), color, size});
        }
    }

    // Counted on the finished text with the same decoder the layouters use,
    // so link characters and laid-out characters always line up.
    void CountLinkChars() {
        if (out_.links.empty()) return;
        std::vector<std::size_t> starts;
        for (std::size_t pos = 0; pos < out_.plain.size();) {
            starts.push_back(pos);
            DecodeUtf8(out_.plain, pos);
        }
        // Finds the first character starting at or after the byte. With a two-byte character
        // followed by "a", starts is {0, 2}: byte 2 maps to 1, and byte 3, the end of the text,
        // maps to 2, the character count.
        const auto charIndex = [&](std::size_t byte) {
            return static_cast<std::size_t>(std::lower_bound(starts.begin(), starts.end(), byte) - starts.begin());
        };
        for (TextLink& link : out_.links) {
            link.firstChar = charIndex(link.beginByte);
            link.endChar = charIndex(link.endByte);
        }
    }

    RichText out_;
    std::vector<Color> colors_;
    std::vector<float> sizes_;
    std::vector<std::size_t> openLinks_;
};

}  // namespace

RichText RichText::Parse(std::string_view source) { return Parser().Run(source); }

RichText RichText::Literal(std::string_view source) {
    RichText text;
    text.plain = std::string(source);
    return text;
}

// The last run starting at or before `byte` is the only one that can hold it. With runs [2,5) and
// [8,9), byte 6 picks [2,5) and returns null because 6 is past its end. The pointer leads into
// `runs` and is valid only while that vector is unchanged.
const StyledRun* RichText::RunAt(std::size_t byte) const {
    const auto after = std::upper_bound(runs.begin(), runs.end(), byte,
                                        [](std::size_t b, const StyledRun& run) { return b < run.begin; });
    if (after == runs.begin()) return nullptr;
    const StyledRun& run = *(after - 1);
    return byte < run.end ? &run : nullptr;
}

// Reads one code point and moves `pos` past it. Malformed input gives U+FFFD and moves one byte,
// so decoding resumes at the very next byte; as `pos` advances whenever text remains, loops over a
// string come to an end. At the end it returns 0 and leaves `pos` alone.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
    if (pos >= text.size()) return 0;
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byteAt(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t length = 4;
    // The lead byte gives the length and the top bits, and each later byte adds six more: E2 82 AC
    // starts with 2, becomes 0x82, then 0x20AC. `smallest` is the lowest value that needs this
    // length, used to refuse overlong forms.
    char32_t cp = lead & 0x07;
    char32_t smallest = 0x10000;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) != 0xF0) {
        // A continuation byte with no lead, or a lead of 0xF8 and above, ends up here.
        ++pos;
        return 0xFFFD;
    }
    if (pos + length > text.size()) {
        ++pos;
        return 0xFFFD;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char b = byteAt(pos + k);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not characters.
    if (cp < smallest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return 0xFFFD;
    }
    pos += length;
    return cp;
}

// Each malformed byte that decodes to U+FFFD counts as one, so the total matches the number of
// characters the layouters produce.
std::size_t CountCodePoints(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count) DecodeUtf8(text, pos);
    return count;
}

// Gives six upper-case digits without '#' and drops alpha, so a caller must add the '#' before
// ParseHexColor will take the result.
std::string ColorToHex(Color color) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (const float channel : {color.r, color.g, color.b}) {
        const int v = Channel255(channel);
        hex += kDigits[v >> 4];
        hex += kDigits[v & 0xF];
    }
    return hex;
}

// Takes '#' with six digits, or eight to include alpha, which is otherwise 1. "#FF8000" gives 1,
// 128 / 255 (about 0.502) and 0.
std::optional<Color> ParseHexColor(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int hi = HexDigit(text[1 + i * 2]);
        const int lo = HexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace engine
