#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/text_label.h"

namespace engine {

// Lays text out with a real font's measurements, under the same rules as the
// monospace layouter: a box per code point, '\n' included, lines top to
// bottom, words wrapped at the box width, spaces at a wrap squashed, boxes in
// y-up pixels. Each backend says how wide a run is and how tall a line.
//
// Positions come from measuring each stretch of a line that has one size and
// colour as a whole, so a DrawText of such a stretch placed at its first box
// lines up with every box in it. A character's box ends where the stretch up
// to and including it ends, so boxes tile without gaps.
//
// Measuring every prefix is costly and labels are laid out every frame, so the
// last kCachedLayouts results are kept, by the box's size: a label that only
// moves is not measured again.
class MeasuredTextLayouter : public TextLayouter {
public:
    static constexpr std::size_t kCachedLayouts = 64;

    TextLayout Layout(const RichText& text, Rect box, const TextLayoutSettings& settings) const override;

    // Width of `utf8` drawn on one line at this size, as the painter draws it.
    virtual float TextWidth(std::string_view utf8, float size) const = 0;
    // Baseline to baseline, which is also the height of a line's boxes.
    virtual float LineHeight(float size) const = 0;

private:
    struct CachedLayout {
        std::string plain;
        std::vector<StyledRun> runs;
        Rect box;
        TextLayoutSettings settings;
        TextLayout layout;
        std::uint64_t lastUse = 0;
    };

    TextLayout CachedAtOrigin(const RichText& text, Rect box, const TextLayoutSettings& settings) const;
    TextLayout Compute(const RichText& text, Rect box, const TextLayoutSettings& settings) const;

    mutable std::mutex cacheMutex_;
    mutable std::vector<CachedLayout> cache_;
    mutable std::uint64_t uses_ = 0;
};

}  // namespace engine
