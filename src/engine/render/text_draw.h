#pragma once

#include "engine/render/draw_list.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class TextLabel;

// Lays the label out in `box` (UI pixels, y up) and adds one DrawText per
// stretch of a line in one style. `sizeScale` turns <size> values to pixels.
void AddText(const TextLabel& label, Rect box, float pixelSize, float sizeScale, float screenHeight, DrawList& out);

}  // namespace engine
