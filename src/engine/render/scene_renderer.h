#pragma once

#include "engine/math/vec.h"
#include "engine/render/draw_list.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Camera;
class Scene;

// Tells every camera and canvas the size of the screen (window pixels) and the
// display's safe-area insets, and works out each canvas's scale. Backends call
// it before every frame, so game code and pointer hit tests see this frame's
// layout.
void PrepareScreen(Scene& scene, Vec2 screenSize, Insets safeInsets = {});

// The camera the world is drawn through: the first active one, or null.
Camera* MainCamera(const Scene& scene);

// Fills `out` with one frame: the world as the main camera sees it (sprites,
// grid layers and world text by sorting order, then scene order), then every
// canvas by its sorting order, each in hierarchy order so children draw over
// their parents.
void BuildDrawList(const Scene& scene, DrawList& out);

}  // namespace engine
