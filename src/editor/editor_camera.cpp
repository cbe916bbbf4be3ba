/*
 * Places the orthographic camera so that the board sits in the middle of the board area, scaled to
 * fit and then changed by the context's zoom and pan. Input code changes those two freely; Fit
 * brings them back into range each frame and stores the result. CellAt goes the other way, from a
 * point on the screen to a cell.
 */
#include "editor/editor_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace halfway::editor {

void EditorCamera::Fit() {
    engine::Camera* camera = Owner().GetComponent<engine::Camera>();
    if (camera == nullptr || !context) return;
    const Document& doc = context->editor.Doc();
    const Vec2 screen = camera->screenSize;
    engine::Rect area{0.0f, 0.0f, screen.x, screen.y};
    if (const engine::RectTransform* r = boardArea.Get()) area = r->ScreenRect();
    // A size of nearly nothing would end up in the divisions below, so the camera stays as it was.
    if (area.width <= 1.0f || area.height <= 1.0f || screen.y <= 1.0f) return;
    context->zoom = std::clamp(context->zoom, kMinZoom, kMaxZoom);
    const float w = static_cast<float>(doc.width) + 2.0f * margin;
    const float h = static_cast<float>(doc.height) + 2.0f * margin;
    // The tighter side decides. A 16 by 10 board with margin 0.25 needs 16.5 by 10.5; in an area
    // of 1650 by 840 pixels that is min(100, 80, 96) = 80 pixels a cell, before zoom.
    const float ppu = std::min({area.width / w, area.height / h, maxPixelsPerCell}) * context->zoom;
    // The orthographic size is half the view's height in cells: 1080 pixels at 80 a cell give
    // 6.75.
    camera->orthographicSize = screen.y / (2.0f * ppu);
    // Panning stops with the board's centre still on the screen.
    context->pan.x = std::clamp(context->pan.x, -w * 0.5f, w * 0.5f);
    context->pan.y = std::clamp(context->pan.y, -h * 0.5f, h * 0.5f);
    const Vec2 boardCenter{static_cast<float>(doc.width) * 0.5f + context->pan.x,
                           static_cast<float>(doc.height) * 0.5f + context->pan.y};
    const Vec2 areaCenter = area.Center();
    // The camera looks at the screen's centre, so it is shifted by the area's distance from there,
    // turned into cells.
    Owner().SetLocalPosition({boardCenter.x - (areaCenter.x - screen.x * 0.5f) / ppu,
                              boardCenter.y - (areaCenter.y - screen.y * 0.5f) / ppu, Owner().LocalPosition().z});
}

float EditorCamera::PixelsPerCell() const {
    const engine::Camera* camera = Owner().GetComponent<engine::Camera>();
    return camera ? camera->PixelsPerUnit() : 1.0f;
}

engine::CellPos EditorCamera::CellAt(Vec2 uiPoint) const {
    const engine::Camera* camera = Owner().GetComponent<engine::Camera>();
    if (camera == nullptr) return {-1, -1};
    // UI points count y from the bottom, so it is flipped for the camera. Rounding is down and not
    // towards zero: -0.5 must give cell -1, off the board, and not 0.
    const Vec2 world = camera->ScreenToWorld({uiPoint.x, camera->screenSize.y - uiPoint.y});
    return {static_cast<int>(std::floor(world.x)), static_cast<int>(std::floor(world.y))};
}

}  // namespace halfway::editor
