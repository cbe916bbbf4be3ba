#pragma once

#include <string_view>

#include "engine/math/color.h"
#include "engine/math/vec.h"
#include "engine/scene/component.h"

namespace engine {

// An orthographic view of the world centred on its object, in world units.
// The renderer tells it the screen size before each frame, so game code can
// fit things to the window in Update.
class Camera : public Component {
public:
    static constexpr std::string_view kTypeName = "Camera";

    float orthographicSize = 5.0f;  // half the visible height, in world units
    Color backgroundColor{0.17f, 0.18f, 0.26f, 1.0f};
    Vec2 screenSize{1200.0f, 800.0f};

    float PixelsPerUnit() const;
    Vec2 ViewCenter() const;
    // The view's centre in pixels from the world's origin, y up; what its
    // parent adds is whole pixels (see camera.cpp).
    Vec2 CenterPixels() const;
    // Window pixels with the origin top-left and y down, as draw lists use.
    Vec2 WorldToScreen(Vec2 world) const;
    Vec2 ScreenToWorld(Vec2 screen) const;
    // The same but for the UI's convention (origin bottom-left, y up).
    Vec2 WorldToUi(Vec2 world) const;
};

}  // namespace engine
