#pragma once

#include <string_view>

#include "board/game_types.h"
#include "engine/grid/grid_layer.h"

namespace engine {
class RectTransform;
class SceneObject;
}  // namespace engine

namespace halfway {

// Fits the board into a rectangle of the UI (the space the panels and sticks
// leave free) by zooming the camera on its object and placing it, relative to
// its parent, every frame, so the board follows the window as it is resized.
// A parent that moves (a slide between levels) carries the view with it.
class BoardCamera : public Component {
public:
    static constexpr std::string_view kTypeName = "BoardCamera";

    Ref<engine::RectTransform> boardArea;
    engine::CellBounds board;  // cells to show
    // When set, the board is whatever grid layers lie below it (the live
    // level), found afresh every frame.
    Ref<engine::SceneObject> boardRoot;
    float margin = 0.25f;      // cells of air around the board
    float maxPixelsPerCell = 96.0f;

    // Fits at once, for a picture taken between frames.
    void Fit();

protected:
    void LateUpdate() override { Fit(); }
};

}  // namespace halfway
