#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"

namespace engine {

float Camera::PixelsPerUnit() const { return screenSize.y / (2.0f * std::max(orthographicSize, 1e-3f)); }

Vec2 Camera::ViewCenter() const { return HasOwner() ? Owner().WorldPosition().xy() : Vec2{}; }

// What the camera's parent carries it by is taken to the whole pixel nearest
// it: a camera whose parent moves (a slide) then carries everything by whole
// pixels, so each tile keeps its rounded size and place within its pixel on
// the way, and a painter meets the same pictures, moved, rather than new
// sizes of them. Where the camera itself is placed (a fit) stays exact.
Vec2 Camera::CenterPixels() const {
    const float ppu = PixelsPerUnit();
    const Vec2 c = ViewCenter();
    if (!HasOwner() || !Owner().Parent()) return {c.x * ppu, c.y * ppu};
    const Vec2 carried = Owner().Parent()->WorldPosition().xy();
    const Vec2 own = c - carried;
    return {own.x * ppu + std::round(carried.x * ppu), own.y * ppu + std::round(carried.y * ppu)};
}

Vec2 Camera::WorldToScreen(Vec2 world) const {
    const float ppu = PixelsPerUnit();
    const Vec2 c = CenterPixels();
    return {world.x * ppu - c.x + screenSize.x * 0.5f, screenSize.y * 0.5f - (world.y * ppu - c.y)};
}

Vec2 Camera::ScreenToWorld(Vec2 screen) const {
    const float ppu = PixelsPerUnit();
    const Vec2 c = CenterPixels();
    return {(screen.x - screenSize.x * 0.5f + c.x) / ppu, (screenSize.y * 0.5f - screen.y + c.y) / ppu};
}

Vec2 Camera::WorldToUi(Vec2 world) const {
    const Vec2 s = WorldToScreen(world);
    return {s.x, screenSize.y - s.y};
}

}  // namespace engine
