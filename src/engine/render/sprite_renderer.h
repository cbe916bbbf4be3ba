#pragma once

#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "engine/math/vec.h"
#include "engine/scene/component.h"

namespace engine {

// An image in the world at its object's position, turned with the object's
// rotation about z and scaled with its scale.
class SpriteRenderer : public Component {
public:
    static constexpr std::string_view kTypeName = "SpriteRenderer";

    std::string image;      // below the assets folder, no extension
    Vec2 size{1.0f, 1.0f};  // world units at scale one
    Color color = Color::White();
    int sortingOrder = 0;      // higher draws later, on top
    float sliceBorder = 0.0f;  // world units; nine-slice as for a UI Image
};

}  // namespace engine
