#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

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
//
// Shaping every prefix is costly and labels are laid out every frame, so the
// last kCachedLayouts results are kept.
class SdlTextLayouter : public TextLayouter {
public:
    static constexpr std::size_t kCachedLayouts = 64;

    explicit SdlTextLayouter(std::shared_ptr<const SdlFonts> fonts);

    TextLayout Layout(const RichText& text, Rect box, const TextLayoutSettings& settings) const override;

    // Width of `utf8` drawn on one line at this size, as the painter draws it.
    float TextWidth(std::string_view utf8, float size) const;
    // Baseline to baseline, which is also the height of a line's boxes.
    float LineHeight(float size) const;

private:
    struct CachedLayout {
        std::string plain;
        std::vector<StyledRun> runs;
        Rect box;
        TextLayoutSettings settings;
        TextLayout layout;
        std::uint64_t lastUse = 0;
    };

    TextLayout Compute(const RichText& text, Rect box, const TextLayoutSettings& settings) const;

    std::shared_ptr<const SdlFonts> fonts_;
    mutable std::mutex cacheMutex_;
    mutable std::vector<CachedLayout> cache_;
    mutable std::uint64_t uses_ = 0;
};

}  // namespace engine
