/*
 * Turns a laid-out label into draw-list text, one entry per stretch of neighbouring characters
 * that share line, size and colour. The layout and the parsed markup both index the plain text by
 * byte, which is how a laid-out character finds its colour and its slice of text.
 */
#include "engine/render/text_draw.h"

#include <algorithm>
#include <string_view>

#include "engine/ui/text_label.h"

namespace engine {
namespace {

bool Blank(std::string_view s) { return s.find_first_not_of(" \t\n") == std::string_view::npos; }

}  // namespace

void AddText(const TextLabel& label, Rect box, float pixelSize, float sizeScale, float screenHeight, DrawList& out) {
    if (label.text.empty() || label.color.a <= 0.0f) return;
    const TextLayout& layout = label.LayoutIn(box, {pixelSize, sizeScale, label.alignment});
    const RichText& parsed = label.Parsed();
    const std::string_view plain = parsed.plain;

    // A run's own colour still takes the label's alpha, so fading the label fades coloured words
    // too: 0.5 under 0.5 gives 0.25.
    auto colorAt = [&](std::size_t byte) {
        const StyledRun* run = parsed.RunAt(byte);
        Color c = run && run->color ? *run->color : label.color;
        c.a *= run && run->color ? label.color.a : 1.0f;
        return c;
    };
    // A character may span several bytes, so it ends where the next begins, or at the end of the
    // text.
    auto byteEnd = [&](std::size_t i) { return i + 1 < layout.chars.size() ? layout.chars[i + 1].byte : plain.size(); };

    std::size_t i = 0;
    while (i < layout.chars.size()) {
        const LaidOutChar& first = layout.chars[i];
        if (first.code == U'\n') {
            ++i;
            continue;
        }
        const Color color = colorAt(first.byte);
        std::size_t j = i + 1;
        while (j < layout.chars.size()) {
            const LaidOutChar& c = layout.chars[j];
            if (c.code == U'\n' || c.line != first.line || c.size != first.size || !(colorAt(c.byte) == color)) break;
            ++j;
        }
        const std::string_view text = plain.substr(first.byte, byteEnd(j - 1) - first.byte);
        if (!Blank(text) && color.a > 0.0f && label.shadowColor.a > 0.0f) {
            // 32-pixel text gets an offset of 2, and anything below 16 keeps 1.
            const float offset = std::max(1.0f, first.size / 16.0f);
            out.AddText(text, {first.box.x + offset, screenHeight - (first.box.y + first.box.height) + offset},
                        first.size, WithAlpha(label.shadowColor, label.shadowColor.a * color.a));
        }
        if (!Blank(text) && color.a > 0.0f) {
            // Flips to y down: on a 600-pixel screen, a box at y 100 and 20 high starts at 480.
            out.AddText(text, {first.box.x, screenHeight - (first.box.y + first.box.height)}, first.size, color);
        }
        i = j;
    }
}

}  // namespace engine
