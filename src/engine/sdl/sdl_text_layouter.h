#pragma once

#include <memory>
#include <string_view>

#include "engine/sdl/sdl_fonts.h"
#include "engine/ui/text_label.h"

namespace engine {

// Lays text out with the real font, under the same rules as the monospace
// layouter: a box per code point, '\n' included, lines top to bottom, words
// wrapped at the box width, spaces at a wrap squashed, boxes in y-up pixels.
//
// Positions come from shaping each stretch of a line that has one size and
// colour as a whole, so a DrawText of such a stretch placed at its first box
// lines up with every box in it. A character's box ends where the stretch up
// to and including it ends, so boxes tile without gaps.
//
// Falls back to monospace advances at a size the font will not open at.
class SdlTextLayouter : public TextLayouter {
public:
    explicit SdlTextLayouter(std::shared_ptr<const SdlFonts> fonts);

    TextLayout Layout(const RichText& text, Rect box, const TextLayoutSettings& settings) const override;

    // Width of `utf8` drawn on one line at this size, as the painter draws it.
    float TextWidth(std::string_view utf8, float size) const;
    // Baseline to baseline, which is also the height of a line's boxes.
    float LineHeight(float size) const;

private:
    std::shared_ptr<const SdlFonts> fonts_;
};

}  // namespace engine
