#pragma once

#include <functional>
#include <string_view>

#include "engine/grid/grid_layer.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace engine {

// Draws the GridLayer on the same object: each tile's sprite over its cell,
// turned by the cell's rotation and tinted by the tile's tint, the layer's
// colour and, when set, a per-cell tint the game supplies. A per-cell offset,
// when set, moves a tile's picture off its cell (world units) without
// touching the layer: how a tile is seen sliding between cells.
class GridRenderer : public Component {
public:
    static constexpr std::string_view kTypeName = "GridRenderer";

    int sortingOrder = 0;
    Color color = Color::White();
    std::function<Color(CellPos, TileRef)> cellTint;
    std::function<Vec2(CellPos, TileRef)> cellOffset;
    // Pixels added on every side of each tile, so pieces that join at cell
    // edges overlap instead of leaving a filtered, lighter seam between them.
    float overdraw = 0.0f;

    const GridLayer* Layer() const;
};

}  // namespace engine
