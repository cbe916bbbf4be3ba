#include "engine/ui/measured_text_layouter.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Sums of float advances drift a little; a line that fits on paper must fit.
constexpr float kWrapSlack = 0.01f;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// A character with what decides how it is shaped.
struct Glyph {
    LaidOutChar laid;
    std::size_t endByte = 0;
    std::optional<Color> color;  // only to tell stretches apart
};

bool SameStyle(const Glyph& a, const Glyph& b) { return a.laid.size == b.laid.size && a.color == b.color; }

// Widths of stretches of one text, each shaped whole and remembered, since
// wrapping and placing ask for the same prefixes again.
class StretchMeasurer {
public:
    StretchMeasurer(const MeasuredTextLayouter& font, std::string_view plain, const std::vector<Glyph>& glyphs)
        : font_(font), plain_(plain), glyphs_(glyphs) {}

    // Characters [from, to), all of one style.
    float Width(std::size_t from, std::size_t to) {
        if (to <= from) return 0.0f;
        const std::uint64_t key = (static_cast<std::uint64_t>(from) << 32) | static_cast<std::uint64_t>(to);
        if (const auto it = memo_.find(key); it != memo_.end()) return it->second;
        const std::size_t begin = glyphs_[from].laid.byte;
        const std::size_t end = glyphs_[to - 1].endByte;
        const float width = font_.TextWidth(plain_.substr(begin, end - begin), glyphs_[from].laid.size);
        memo_.emplace(key, width);
        return width;
    }

private:
    const MeasuredTextLayouter& font_;
    std::string_view plain_;
    const std::vector<Glyph>& glyphs_;
    std::unordered_map<std::uint64_t, float> memo_;
};

// Walks one line's characters left to right, keeping the width of the
// stretches already closed so each character costs one shaped prefix.
class PenWalker {
public:
    PenWalker(StretchMeasurer& measure, const std::vector<Glyph>& glyphs, std::size_t lineStart)
        : measure_(measure), glyphs_(glyphs), stretchStart_(lineStart) {}

    // Left and right edge of character i, from the line start; call in order.
    std::pair<float, float> Edges(std::size_t i) {
        if (i > stretchStart_ && !SameStyle(glyphs_[i], glyphs_[stretchStart_])) {
            closed_ += measure_.Width(stretchStart_, i);
            stretchStart_ = i;
        }
        const float left = closed_ + measure_.Width(stretchStart_, i);
        const float right = closed_ + measure_.Width(stretchStart_, i + 1);
        return {left, std::max(left, right)};
    }

private:
    StretchMeasurer& measure_;
    const std::vector<Glyph>& glyphs_;
    std::size_t stretchStart_;
    float closed_ = 0.0f;
};

struct LineBreak {
    std::size_t start = 0;
    std::size_t contentEnd = 0;  // before a closing '\n' or squashed spaces
};

// The monospace layouter's rules with shaped widths: break at '\n'; spaces
// never start a wrapped line; a word moves down whole unless it started the
// line, in which case it is cut where it overflows.
std::vector<LineBreak> BreakLines(const std::vector<Glyph>& glyphs, StretchMeasurer& measure, float width) {
    std::vector<LineBreak> lines;
    const bool wrap = width > 0.0f;
    std::size_t lineStart = 0;
    std::size_t wordStart = kNone;
    bool afterSpace = false;
    std::optional<PenWalker> pen;
    const auto endLine = [&](std::size_t contentEnd, std::size_t next) {
        lines.push_back({lineStart, contentEnd});
        lineStart = next;
        wordStart = kNone;
        afterSpace = false;
        pen.reset();
    };
    std::size_t i = 0;
    while (i < glyphs.size()) {
        const char32_t code = glyphs[i].laid.code;
        if (code == U'\n') {
            endLine(i, i + 1);
            ++i;
            continue;
        }
        if (!pen) pen.emplace(measure, glyphs, lineStart);
        const float right = pen->Edges(i).second;
        if (code == U' ') {
            afterSpace = true;
            ++i;
            continue;
        }
        if (afterSpace) {
            wordStart = i;
            afterSpace = false;
        }
        if (wrap && i > lineStart && right > width + kWrapSlack) {
            const std::size_t next = wordStart != kNone && wordStart > lineStart ? wordStart : i;
            std::size_t contentEnd = next;
            while (contentEnd > lineStart && glyphs[contentEnd - 1].laid.code == U' ') --contentEnd;
            endLine(contentEnd, next);
            i = next;  // lay the moved word out again on its new line
            continue;
        }
        ++i;
    }
    lines.push_back({lineStart, glyphs.size()});
    return lines;
}

float HorizontalShare(TextAlignment a) {
    switch (a) {
        case TextAlignment::TopCenter:
        case TextAlignment::MiddleCenter:
        case TextAlignment::BottomCenter:
            return 0.5f;
        case TextAlignment::TopRight:
        case TextAlignment::MiddleRight:
        case TextAlignment::BottomRight:
            return 1.0f;
        default:
            return 0.0f;
    }
}

// The top of the first line, worked out as the monospace layouter does so
// both agree to the last bit.
float TopOfText(Rect box, float totalHeight, TextAlignment a) {
    switch (a) {
        case TextAlignment::MiddleLeft:
        case TextAlignment::MiddleCenter:
        case TextAlignment::MiddleRight:
            return box.y + (box.height + totalHeight) * 0.5f;
        case TextAlignment::BottomLeft:
        case TextAlignment::BottomCenter:
        case TextAlignment::BottomRight:
            return box.y + totalHeight;
        default:
            return box.y + box.height;
    }
}

}  // namespace

// A layout depends on the box's size, not on where it is: it is made at the
// origin and moved, so a sliding label is measured once, and the same text
// in the same size of box comes out the same wherever it is.
TextLayout MeasuredTextLayouter::Layout(const RichText& text, Rect box, const TextLayoutSettings& settings) const {
    const Rect atOrigin{0.0f, 0.0f, box.width, box.height};
    TextLayout layout = CachedAtOrigin(text, atOrigin, settings);
    for (LaidOutChar& c : layout.chars) {
        c.box.x += box.x;
        c.box.y += box.y;
    }
    for (TextLine& line : layout.lines) {
        line.box.x += box.x;
        line.box.y += box.y;
    }
    return layout;
}

TextLayout MeasuredTextLayouter::CachedAtOrigin(const RichText& text, Rect box,
                                                const TextLayoutSettings& settings) const {
    const std::lock_guard lock(cacheMutex_);
    ++uses_;
    const auto same = [&](const CachedLayout& c) {
        return c.box == box && c.settings.fontSize == settings.fontSize && c.settings.sizeScale == settings.sizeScale &&
               c.settings.alignment == settings.alignment && c.plain == text.plain && c.runs == text.runs;
    };
    if (const auto hit = std::find_if(cache_.begin(), cache_.end(), same); hit != cache_.end()) {
        hit->lastUse = uses_;
        return hit->layout;
    }
    CachedLayout entry{text.plain, text.runs, box, settings, Compute(text, box, settings), uses_};
    if (cache_.size() < kCachedLayouts) {
        cache_.push_back(std::move(entry));
        return cache_.back().layout;
    }
    const auto oldest =
        std::min_element(cache_.begin(), cache_.end(),
                         [](const CachedLayout& a, const CachedLayout& b) { return a.lastUse < b.lastUse; });
    *oldest = std::move(entry);
    return oldest->layout;
}

TextLayout MeasuredTextLayouter::Compute(const RichText& text, Rect box, const TextLayoutSettings& settings) const {
    std::vector<Glyph> glyphs;
    for (std::size_t pos = 0; pos < text.plain.size();) {
        Glyph g;
        g.laid.byte = pos;
        g.laid.code = DecodeUtf8(text.plain, pos);
        g.endByte = pos;
        const StyledRun* run = text.RunAt(g.laid.byte);
        g.laid.size = run && run->size ? *run->size * settings.sizeScale : settings.fontSize;
        if (run) g.color = run->color;
        glyphs.push_back(g);
    }

    StretchMeasurer measure(*this, text.plain, glyphs);
    const std::vector<LineBreak> breaks = BreakLines(glyphs, measure, box.width);

    TextLayout layout;
    float totalHeight = 0.0f;
    for (const LineBreak& b : breaks) {
        TextLine line;
        line.firstChar = b.start;
        line.endChar = &b == &breaks.back() ? glyphs.size() : (&b + 1)->start;
        float tallest = line.firstChar == line.endChar ? settings.fontSize : 0.0f;
        for (std::size_t i = line.firstChar; i < line.endChar; ++i) tallest = std::max(tallest, glyphs[i].laid.size);
        line.box.height = LineHeight(tallest);
        totalHeight += line.box.height;
        layout.lines.push_back(line);
    }

    const float hShare = HorizontalShare(settings.alignment);
    float top = TopOfText(box, totalHeight, settings.alignment);
    for (std::size_t l = 0; l < layout.lines.size(); ++l) {
        TextLine& line = layout.lines[l];
        const std::size_t contentEnd = breaks[l].contentEnd;
        // Edges relative to the line start first; the line's width decides
        // where it starts.
        std::vector<std::pair<float, float>> edges;
        PenWalker pen(measure, glyphs, line.firstChar);
        for (std::size_t i = line.firstChar; i < contentEnd; ++i) edges.push_back(pen.Edges(i));
        line.box.width = edges.empty() ? 0.0f : edges.back().second;
        top -= line.box.height;
        line.box.y = top;
        line.box.x = box.x + (box.width - line.box.width) * hShare;
        for (std::size_t i = line.firstChar; i < line.endChar; ++i) {
            LaidOutChar c = glyphs[i].laid;
            c.line = l;
            const std::size_t k = i - line.firstChar;
            const float left = i < contentEnd ? edges[k].first : line.box.width;
            const float right = i < contentEnd ? edges[k].second : line.box.width;
            c.box = {line.box.x + left, line.box.y, right - left, line.box.height};
            layout.chars.push_back(c);
        }
    }
    return layout;
}

}  // namespace engine
