/*
 * Parses a label's text, places each character in a box and finds the link under a point. The
 * monospace layouter measures characters, breaks them into lines and then positions them; an
 * installed layouter can take its place. TextLabel caches both the parse and the layout, tied
 * together by a serial that goes up with each new parse. Those caches are mutable and filled from
 * const methods without locking, so a label must not be used from several threads at once.
 */
#include "engine/ui/text_label.h"

#include <algorithm>
#include <utility>

#include "engine/scene/scene_object.h"

namespace engine {

namespace {

enum class Horizontal { Left, Center, Right };
enum class Vertical { Top, Middle, Bottom };

Horizontal HorizontalOf(TextAlignment a) {
    switch (a) {
        case TextAlignment::TopLeft:
        case TextAlignment::MiddleLeft:
        case TextAlignment::BottomLeft:
            return Horizontal::Left;
        case TextAlignment::TopCenter:
        case TextAlignment::MiddleCenter:
        case TextAlignment::BottomCenter:
            return Horizontal::Center;
        case TextAlignment::TopRight:
        case TextAlignment::MiddleRight:
        case TextAlignment::BottomRight:
            return Horizontal::Right;
    }
    return Horizontal::Left;
}

Vertical VerticalOf(TextAlignment a) {
    switch (a) {
        case TextAlignment::TopLeft:
        case TextAlignment::TopCenter:
        case TextAlignment::TopRight:
            return Vertical::Top;
        case TextAlignment::MiddleLeft:
        case TextAlignment::MiddleCenter:
        case TextAlignment::MiddleRight:
            return Vertical::Middle;
        case TextAlignment::BottomLeft:
        case TextAlignment::BottomCenter:
        case TextAlignment::BottomRight:
            return Vertical::Bottom;
    }
    return Vertical::Top;
}

// Sums of float advances drift a little; a line that fits on paper must fit.
constexpr float kWrapSlack = 0.01f;

// Built on first use, so it is ready even for static initializers elsewhere. Returned by reference
// so that SetDefault can replace the pointer itself.
std::shared_ptr<const TextLayouter>& DefaultSlot() {
    static std::shared_ptr<const TextLayouter> slot = std::make_shared<MonospaceLayouter>();
    return slot;
}

// Where each line starts; a line ends where the next begins. Spaces never
// start a wrapped line: they stay behind and are squashed to nothing.
std::vector<std::size_t> BreakLines(std::vector<LaidOutChar>& chars, float width) {
    // Example with advances of 5 and a width of 20: in "ab cd" the c ends at exactly 20 and fits,
    // the d would end at 25, so the word moves down and the starts are 0 and 3. A width of zero or
    // less turns wrapping off.
    std::vector<std::size_t> starts{0};
    const bool wrap = width > 0.0f;
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t lineStart = 0;
    std::size_t wordStart = kNone;  // first character after the last space on this line
    bool afterSpace = false;
    float x = 0.0f;
    const auto beginLine = [&](std::size_t at) {
        starts.push_back(at);
        lineStart = at;
        wordStart = kNone;
        afterSpace = false;
        x = 0.0f;
    };
    std::size_t i = 0;
    while (i < chars.size()) {
        LaidOutChar& c = chars[i];
        // The '\n' stays as the last character of the line it ends. One at the end of the text
        // therefore opens a final, empty line.
        if (c.code == U'\n') {
            beginLine(++i);
            continue;
        }
        // A space may run past the width without wrapping; only the next visible character decides
        // whether the line breaks.
        if (c.code == U' ') {
            x += c.box.width;
            afterSpace = true;
            ++i;
            continue;
        }
        if (afterSpace) {
            wordStart = i;
            afterSpace = false;
        }
        // Requiring i > lineStart leaves at least one character on every wrapped line. Without it,
        // a character wider than the box would start new lines forever.
        if (wrap && i > lineStart && x + c.box.width > width + kWrapSlack) {
            // Take the whole word down if something came before it on this
            // line; a word wider than the box has to be cut where it overflows.
            const std::size_t next = wordStart != kNone && wordStart > lineStart ? wordStart : i;
            // The spaces keep their entries, because links index characters by position; only
            // their width goes, so centred and right-aligned lines aren't shifted by it.
            for (std::size_t k = next; k > lineStart && chars[k - 1].code == U' '; --k) chars[k - 1].box.width = 0.0f;
            beginLine(next);
            i = next;  // lay the moved word out again on its new line
            continue;
        }
        x += c.box.width;
        ++i;
    }
    return starts;
}

}  // namespace

std::shared_ptr<const TextLayouter> TextLayouter::Default() { return DefaultSlot(); }

void TextLayouter::SetDefault(std::shared_ptr<const TextLayouter> layouter) {
    DefaultSlot() = layouter ? std::move(layouter) : std::make_shared<MonospaceLayouter>();
}

bool MonospaceLayouter::IsWide(char32_t code) {
    return (code >= 0x2E80 && code <= 0x9FFF) || (code >= 0xF900 && code <= 0xFAFF) ||
           (code >= 0xFF00 && code <= 0xFFEF);
}

float MonospaceLayouter::Advance(char32_t code, float size) { return (IsWide(code) ? kWideAdvance : kAdvance) * size; }

// Works in three steps: measure each character, group them into lines, then place the lines from
// the top down once their total height is known. Until the last step, a character's box holds
// nothing but its advance.
TextLayout MonospaceLayouter::Layout(const RichText& text, Rect box, const TextLayoutSettings& settings) const {
    TextLayout layout;
    // First pass: sizes and advances only; the box width holds the advance.
    for (std::size_t pos = 0; pos < text.plain.size();) {
        LaidOutChar c;
        c.byte = pos;
        c.code = DecodeUtf8(text.plain, pos);
        const StyledRun* run = text.RunAt(c.byte);
        // A run's own size still needs scaling, while fontSize is already in pixels: at a scale of
        // 2, <size=20> gives 40. A run that sets only a colour falls back to fontSize.
        c.size = run && run->size ? *run->size * settings.sizeScale : settings.fontSize;
        c.box.width = c.code == U'\n' ? 0.0f : Advance(c.code, c.size);
        layout.chars.push_back(c);
    }

    const std::vector<std::size_t> starts = BreakLines(layout.chars, box.width);
    float totalHeight = 0.0f;
    for (std::size_t l = 0; l < starts.size(); ++l) {
        TextLine line;
        line.firstChar = starts[l];
        line.endChar = l + 1 < starts.size() ? starts[l + 1] : layout.chars.size();
        // An empty line has no character to take its height from, so it gets the label's size. A
        // line holding just '\n' isn't empty and uses that character's size.
        float tallest = line.firstChar == line.endChar ? settings.fontSize : 0.0f;
        for (std::size_t i = line.firstChar; i < line.endChar; ++i) {
            tallest = std::max(tallest, layout.chars[i].size);
            line.box.width += layout.chars[i].box.width;
        }
        line.box.height = tallest * kLineHeight;
        totalHeight += line.box.height;
        layout.lines.push_back(line);
    }

    // y grows upwards, so lines are placed by subtracting from the top edge. For Middle, a box
    // from 0 to 100 with 40 of text starts at 70 and ends at 30; text taller than the box sticks
    // out equally at both ends.
    float top = box.y + box.height;
    switch (VerticalOf(settings.alignment)) {
        case Vertical::Top:
            break;
        case Vertical::Middle:
            top = box.y + (box.height + totalHeight) * 0.5f;
            break;
        case Vertical::Bottom:
            top = box.y + totalHeight;
            break;
    }
    const Horizontal horizontal = HorizontalOf(settings.alignment);
    for (std::size_t l = 0; l < layout.lines.size(); ++l) {
        TextLine& line = layout.lines[l];
        top -= line.box.height;
        line.box.y = top;
        line.box.x = box.x;
        if (horizontal == Horizontal::Center) line.box.x += (box.width - line.box.width) * 0.5f;
        if (horizontal == Horizontal::Right) line.box.x += box.width - line.box.width;
        float pen = line.box.x;
        for (std::size_t i = line.firstChar; i < line.endChar; ++i) {
            LaidOutChar& c = layout.chars[i];
            c.line = l;
            c.box = {pen, line.box.y, c.box.width, line.box.height};
            pen += c.box.width;
        }
    }
    return layout;
}

// `text` and `richText` are public and can change unannounced, so each call compares them with the
// copies last parsed. The returned reference shows new content after the next parse.
const RichText& TextLabel::Parsed() const {
    if (!parsedOnce_ || parsedFrom_ != text || parsedRich_ != richText) {
        parsed_ = richText ? RichText::Parse(text) : RichText::Literal(text);
        parsedFrom_ = text;
        parsedRich_ = richText;
        parsedOnce_ = true;
        ++parseSerial_;
    }
    return parsed_;
}

TextLayout TextLabel::Layout() const {
    Rect box;
    float scale = 1.0f;
    if (HasOwner()) {
        if (const RectTransform* rect = Owner().GetComponent<RectTransform>()) {
            box = rect->ScreenRect();
            scale = rect->ScaleFactor();
        }
    }
    const TextLayoutSettings settings{fontSize * scale, scale, alignment};
    return LayoutIn(box, settings);
}

// The reference stays valid while the label lives, but its content is replaced when a later call
// lays out again. Parsed() has to run before the cache check, as it may raise the serial compared
// there.
const TextLayout& TextLabel::LayoutIn(Rect box, const TextLayoutSettings& settings) const {
    const RichText& parsed = Parsed();
    const std::shared_ptr<const TextLayouter> layouter = TextLayouter::Default();
    LayoutCache& c = layoutCache_;
    if (!c.valid || c.parseSerial != parseSerial_ || !(c.box == box) || !(c.settings == settings) ||
        c.layouter.lock() != layouter) {
        c.layout = layouter->Layout(parsed, box, settings);
        // Each try a tenth smaller; the lines' boxes say how tall the text is.
        TextLayoutSettings smaller = settings;
        // Seven rounds bring the size to 0.9^7, about 0.48 of the original; the last result is
        // kept whether or not it fits.
        for (int i = 0; shrinkToFit && i < 7; ++i) {
            float height = 0.0f, left = box.x, right = box.x;
            for (const TextLine& line : c.layout.lines) height += line.box.height;
            for (const LaidOutChar& ch : c.layout.chars) {
                left = std::min(left, ch.box.x);
                right = std::max(right, ch.box.x + ch.box.width);
            }
            const float width = right - left;
            // In a box of 200 by 100, shrinking stops once the text measures at most 184 by 86.
            if (height <= box.height * 0.86f && width <= box.width * 0.92f) break;
            // Both values shrink together, so <size> runs keep their proportion to the rest of the
            // text.
            smaller.fontSize *= 0.9f;
            smaller.sizeScale *= 0.9f;
            c.layout = layouter->Layout(parsed, box, smaller);
        }
        c.box = box;
        // Stores the settings asked for, not the shrunken ones, so the same request hits the cache
        // next time.
        c.settings = settings;
        c.layouter = layouter;
        c.parseSerial = parseSerial_;
        c.valid = true;
    }
    return c.layout;
}

// Tests character by character, so a link wrapped over two lines isn't hit in the gaps beside its
// text.
std::optional<std::string> TextLabel::LinkAt(Vec2 screenPoint) const {
    const RichText& parsed = Parsed();
    if (parsed.links.empty()) return std::nullopt;
    const TextLayout layout = Layout();
    // Inner links are opened later, so going backwards finds them first.
    for (auto link = parsed.links.rbegin(); link != parsed.links.rend(); ++link) {
        // A layouter that returns fewer characters than the text has must not cause reads past the
        // end.
        const std::size_t end = std::min(link->endChar, layout.chars.size());
        for (std::size_t i = link->firstChar; i < end; ++i) {
            if (layout.chars[i].box.Contains(screenPoint)) return link->id;
        }
    }
    return std::nullopt;
}

}  // namespace engine
