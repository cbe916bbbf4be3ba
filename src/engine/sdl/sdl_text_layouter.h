#pragma once

#include <memory>
#include <string_view>

#include "engine/sdl/sdl_fonts.h"
#include "engine/ui/measured_text_layouter.h"

namespace engine {

// Lays text out with the real font (see MeasuredTextLayouter for the rules).
// Falls back to monospace advances at a size the font will not open at.
class SdlTextLayouter : public MeasuredTextLayouter {
public:
    explicit SdlTextLayouter(std::shared_ptr<const SdlFonts> fonts);

    float TextWidth(std::string_view utf8, float size) const override;
    float LineHeight(float size) const override;

private:
    std::shared_ptr<const SdlFonts> fonts_;
};

}  // namespace engine
