#pragma once

#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace engine {

// Fills its RectTransform with an image, or with plain colour when no image
// is named. With preserveAspect the image keeps its square shape, centred.
class Image : public Component {
public:
    static constexpr std::string_view kTypeName = "Image";

    std::string image;
    Color color = Color::White();
    bool preserveAspect = false;
    // Nine-slice: when above zero, the image's corners keep this size (canvas
    // units) however the rectangle stretches; "NAME_corner" is the top-left
    // corner's picture, turned for the other three, and the edges and the
    // middle are filled flat with the colour.
    float sliceBorder = 0.0f;
};

}  // namespace engine
