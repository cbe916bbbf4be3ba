#include "presentation/board_camera.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace halfway {

void BoardCamera::Fit() {
    engine::Camera* camera = Owner().GetComponent<engine::Camera>();
    if (camera == nullptr || board.Empty()) return;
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
