#include "presentation/board_camera.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/grid/grid_layer.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace halfway {

namespace {

void AddLayers(const engine::SceneObject& object, engine::CellBounds& into, bool& any) {
    if (!object.ActiveInHierarchy()) return;
    if (const GridLayer* layer = object.GetComponent<GridLayer>()) {
        const engine::CellBounds b = layer->Bounds();
        if (!b.Empty()) {
            if (!any) into = b;
            into.min = {std::min(into.min.x, b.min.x), std::min(into.min.y, b.min.y), 0};
            into.max = {std::max(into.max.x, b.max.x), std::max(into.max.y, b.max.y), 0};
            any = true;
        }
    }
    for (const auto& child : object.Children()) AddLayers(*child, into, any);
}

}  // namespace

void BoardCamera::Fit() {
    engine::Camera* camera = Owner().GetComponent<engine::Camera>();
    if (camera == nullptr) return;
    if (const engine::SceneObject* root = boardRoot.Get()) {
        engine::CellBounds found;
        bool any = false;
        AddLayers(*root, found, any);
        if (any) board = found;
    }
    if (board.Empty()) return;
    const Vec2 screen = camera->screenSize;
    engine::Rect area{0.0f, 0.0f, screen.x, screen.y};
    if (const engine::RectTransform* r = boardArea.Get()) area = r->ScreenRect();
    if (area.width <= 1.0f || area.height <= 1.0f || screen.y <= 1.0f) return;

    const float w = static_cast<float>(board.Width()) + 2.0f * margin;
    const float h = static_cast<float>(board.Height()) + 2.0f * margin;
    const float ppu = std::min({area.width / w, area.height / h, maxPixelsPerCell});
    camera->orthographicSize = screen.y / (2.0f * ppu);

    // Put the board's centre on the area's centre.
    const Vec2 boardCenter{(static_cast<float>(board.min.x) + static_cast<float>(board.max.x)) * 0.5f,
                           (static_cast<float>(board.min.y) + static_cast<float>(board.max.y)) * 0.5f};
    const Vec2 areaCenter = area.Center();
    const Vec3 at{boardCenter.x - (areaCenter.x - screen.x * 0.5f) / ppu,
                  boardCenter.y - (areaCenter.y - screen.y * 0.5f) / ppu, Owner().LocalPosition().z};
    Owner().SetLocalPosition(at);
}

}  // namespace halfway
