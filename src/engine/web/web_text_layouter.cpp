/*
 * Hands text measuring to the browser canvas and narrows the numbers it gives to the float that
 * layout works in.
 */
#include "engine/web/web_text_layouter.h"

#include "engine/web/web_canvas.h"

namespace engine {

float WebTextLayouter::TextWidth(std::string_view utf8, float size) const {
    if (utf8.empty()) return 0.0f;
    return static_cast<float>(halfway_canvas_text_width(utf8.data(), utf8.size(), size));
}

float WebTextLayouter::LineHeight(float size) const { return static_cast<float>(halfway_canvas_line_height(size)); }

}  // namespace engine
