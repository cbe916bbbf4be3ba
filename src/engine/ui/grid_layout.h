#pragma once

#include <string_view>

#include "engine/math/vec.h"
#include "engine/scene/component.h"

namespace engine {

// Places the UI children of its object in rows, left to right and top to
// bottom, centred as a block in the object's rectangle. Positions follow
// every frame, so children added later fall into place.
class GridLayout : public Component {
public:
    static constexpr std::string_view kTypeName = "GridLayout";

    Vec2 cellSize{100.0f, 100.0f};  // canvas units
    Vec2 spacing{10.0f, 10.0f};
    int columns = 6;
    // Also link the children's selectables to their grid neighbours, so keys
    // and pads move through the grid.
    bool linkNavigation = true;

    void Arrange();

protected:
    void LateUpdate() override { Arrange(); }
};

}  // namespace engine
