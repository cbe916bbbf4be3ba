#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}

namespace halfway::app {

// What the page's tests read back: the flow's side of a sim dump (screen,
// level, panels, the store) plus where the two on-screen sticks are, as CSS
// pixel rectangles from the canvas's top-left corner.
//
// `cssPerPixel` turns canvas pixels into CSS pixels; `canvasHeight` is in
// canvas pixels.
nlohmann::json WebStateJson(const engine::Scene& scene, float cssPerPixel, float canvasHeight);

}  // namespace halfway::app
