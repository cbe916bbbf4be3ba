#pragma once

#include <string_view>

#include "board/game_types.h"
#include "engine/grid/grid_layer.h"

namespace engine {
class RectTransform;
}

namespace halfway {

// Fits the board into a rectangle of the UI (the space the panels and sticks
// leave free) by moving and zooming the camera on its object, every frame,
// so the board follows the window as it is resized.
class BoardCamera : public Component {
public:
    static constexpr std::string_view kTypeName = "BoardCamera";

    Ref<engine::RectTransform> boardArea;
    engine::CellBounds board;  // cells to show
    float margin = 0.25f;      // cells of air around the board
    float maxPixelsPerCell = 96.0f;

    // Fits at once, for a picture taken between frames.
    void Fit();

protected:
    void LateUpdate() override { Fit(); }
};

}  // namespace halfway
