#pragma once

#include <string_view>

#include "engine/ui/measured_text_layouter.h"

namespace engine {

// Lays text out with the browser's fonts, measured by the canvas the painter
// draws on, so boxes and drawn text agree. The font stack has faces for
// Simplified Chinese on every common system.
class WebTextLayouter : public MeasuredTextLayouter {
public:
    float TextWidth(std::string_view utf8, float size) const override;
    float LineHeight(float size) const override;
};

}  // namespace engine
