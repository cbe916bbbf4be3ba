#include "engine/render/camera.h"

#include <algorithm>

#include "engine/scene/scene_object.h"

namespace engine {

float Camera::PixelsPerUnit() const { return screenSize.y / (2.0f * std::max(orthographicSize, 1e-3f)); }

Vec2 Camera::ViewCenter() const { return HasOwner() ? Owner().WorldPosition().xy() : Vec2{}; }

Vec2 Camera::WorldToScreen(Vec2 world) const {
    const float ppu = PixelsPerUnit();
    const Vec2 c = ViewCenter();
    return {(world.x - c.x) * ppu + screenSize.x * 0.5f, screenSize.y * 0.5f - (world.y - c.y) * ppu};
}

Vec2 Camera::ScreenToWorld(Vec2 screen) const {
    const float ppu = PixelsPerUnit();
    const Vec2 c = ViewCenter();
    return {(screen.x - screenSize.x * 0.5f) / ppu + c.x, (screenSize.y * 0.5f - screen.y) / ppu + c.y};
}

Vec2 Camera::WorldToUi(Vec2 world) const {
    const Vec2 s = WorldToScreen(world);
    return {s.x, screenSize.y - s.y};
}

}  // namespace engine
