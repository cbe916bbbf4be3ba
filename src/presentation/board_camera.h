#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "board/game_types.h"
#include "engine/grid/grid_layer.h"

namespace engine {
struct Rect;
class RectTransform;
class SceneObject;
}  // namespace engine

namespace halfway {

// Fits the board into a rectangle of the UI by zooming the camera on its
// object and placing it, relative to its parent, every frame, so the board
// follows the window as it is resized. A parent that moves (a slide between
// levels) carries the view with it.
//
// Within `boardArea`, the board keeps off every `keepClear` rectangle on
// screen (the sticks sit only in the bottom corners): of the free rectangles
// it takes the one where its cells come out largest.
class BoardCamera : public Component {
public:
    static constexpr std::string_view kTypeName = "BoardCamera";

    Ref<engine::RectTransform> boardArea;
    struct KeepClear {
        Ref<engine::RectTransform> rect;
        std::function<bool()> when;  // unset: whenever the rectangle is active
    };
    std::vector<KeepClear> keepClear;
    engine::CellBounds board;  // cells to show
    // When set, the board is whatever grid layers lie below it (the live
    // level), found afresh every frame.
    Ref<engine::SceneObject> boardRoot;
    float margin = 0.25f;  // cells of air around the board
    float maxPixelsPerCell = 96.0f;

    // Fits at once, for a picture taken between frames.
    void Fit();

    // The largest cells a board of `cells` (margin included) gets inside
    // `area` without overlapping any of `blocked`, and the rectangle they fit
    // in; y grows upwards as in UI rectangles.
    static float BestFit(const engine::Rect& area, const std::vector<engine::Rect>& blocked, Vec2 cells,
                         engine::Rect& chosen);

protected:
    void LateUpdate() override { Fit(); }
};

}  // namespace halfway
