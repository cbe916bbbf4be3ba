/*
 * Zooms and places a camera so that the whole board shows inside a screen rectangle, clear of the
 * obstacles on it. Fit gathers the board's bounds, asks BestFit for the best free rectangle, turns
 * the resulting pixels per cell into an orthographic size and shifts the camera so the board's
 * centre lands on the rectangle's centre. Bounds are in cells, rectangles in pixels, and ppu
 * converts between them. Apart from `board`, which keeps its last value when no layer has tiles,
 * each call works everything out afresh.
 */
#include "presentation/board_camera.h"

#include <algorithm>

#include "engine/grid/grid_layer.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace halfway {

namespace {

// An inactive object cuts off everything below it. `any` says whether `into` holds real bounds
// yet: the first layer found replaces the default value instead of merging with it, so a lone
// layer spanning 3 to 6 is not stretched to the origin.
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

// Strict comparisons: rectangles that just touch do not overlap, so a candidate may end exactly
// where an obstacle begins.
bool Overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

// Returns pixels per cell, or 0 with `chosen` set to the whole area when nothing free is found.
// Both parts of `cells` must be above zero. Example: a 400 by 300 area with a 100 by 100 obstacle
// in a corner and a 4 by 4 board. The full-height strip beside the obstacle is 300 by 300 and
// gives 75; the full-width strip above it is 400 by 200 and gives 50, so the first wins.
float BoardCamera::BestFit(const engine::Rect& area, const std::vector<engine::Rect>& blocked, Vec2 cells,
                           engine::Rect& chosen) {
    // Every free rectangle worth trying has its sides on the area's or an
    // obstacle's edges; a handful of obstacles keeps this a few thousand tests.
    std::vector<float> xs{area.x, area.x + area.width};
    std::vector<float> ys{area.y, area.y + area.height};
    std::vector<engine::Rect> inside;
    for (const engine::Rect& b : blocked) {
        // An obstacle without size has to go here: Overlaps would still report it for a rectangle
        // lying around it.
        if (b.width <= 0.0f || b.height <= 0.0f || !Overlaps(b, area)) continue;
        inside.push_back(b);
        for (float x : {b.x, b.x + b.width})
            if (x > area.x && x < area.x + area.width) xs.push_back(x);
        for (float y : {b.y, b.y + b.height})
            if (y > area.y && y < area.y + area.height) ys.push_back(y);
    }
    // Sorting makes x1 and y1 the larger edges, so no width or height is negative. Equal edges
    // give a fit of 0, which cannot beat the starting best.
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    const engine::Vec2 mid = area.Center();
    float best = 0.0f, bestDistance = 0.0f;
    chosen = area;
    for (std::size_t x0 = 0; x0 < xs.size(); ++x0)
        for (std::size_t x1 = x0 + 1; x1 < xs.size(); ++x1)
            for (std::size_t y0 = 0; y0 < ys.size(); ++y0)
                for (std::size_t y1 = y0 + 1; y1 < ys.size(); ++y1) {
                    const engine::Rect r{xs[x0], ys[y0], xs[x1] - xs[x0], ys[y1] - ys[y0]};
                    const float ppu = std::min(r.width / cells.x, r.height / cells.y);
                    // Fits within 0.01 count as equal and go on to the distance test. This cheap
                    // check comes first to spare the walk over the obstacles.
                    if (ppu < best - 0.01f) continue;
                    if (std::any_of(inside.begin(), inside.end(),
                                    [&](const engine::Rect& b) { return Overlaps(r, b); }))
                        continue;
                    // Of equal fits, the one nearest the middle of the screen.
                    const engine::Vec2 c = r.Center();
                    const float distance = (c.x - mid.x) * (c.x - mid.x) + (c.y - mid.y) * (c.y - mid.y);
                    if (ppu > best + 0.01f || distance < bestDistance) {
                        best = ppu;
                        bestDistance = distance;
                        chosen = r;
                    }
                }
    return best;
}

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
    // A collapsed window or area would lead to a zero or useless scale below, so the camera keeps
    // its last view.
    if (area.width <= 1.0f || area.height <= 1.0f || screen.y <= 1.0f) return;

    const float w = static_cast<float>(board.Width()) + 2.0f * margin;
    const float h = static_cast<float>(board.Height()) + 2.0f * margin;
    if (!keepClear.empty()) {
        std::vector<engine::Rect> blocked;
        for (const KeepClear& k : keepClear)
            if (const engine::RectTransform* t = k.rect.Get();
                t && t->Owner().ActiveInHierarchy() && (!k.when || k.when()))
                blocked.push_back(t->ScreenRect());
        engine::Rect chosen;
        // The returned scale is not used, because the cap below still has to be applied. If the
        // obstacles leave no room, the whole area comes back and the board lies under them.
        BestFit(area, blocked, {w, h}, chosen);
        area = chosen;
    }
    // The cap grows with the window past the UI's 800-px reference height,
    // so a small board on a television is not left tiny.
    const float cap = maxPixelsPerCell * std::max(1.0f, screen.y / 800.0f);
    // The tighter side decides, up to the cap. With 96 pixels per cell set, the cap is 192 at a
    // height of 1600 and stays 96 at 600.
    const float ppu = std::min({area.width / w, area.height / h, cap});
    // The orthographic size is half the visible height in world units: 800 pixels at 50 per cell
    // show 16 units, so the size is 8.
    camera->orthographicSize = screen.y / (2.0f * ppu);

    // Put the board's centre on the area's centre.
    const Vec2 boardCenter{(static_cast<float>(board.min.x) + static_cast<float>(board.max.x)) * 0.5f,
                           (static_cast<float>(board.min.y) + static_cast<float>(board.max.y)) * 0.5f};
    const Vec2 areaCenter = area.Center();
    // The camera moves opposite to the wanted shift. An area centre 100 pixels right of the
    // screen's centre, at 50 pixels per cell, puts the camera 2 units left of the board's centre.
    const Vec3 at{boardCenter.x - (areaCenter.x - screen.x * 0.5f) / ppu,
                  boardCenter.y - (areaCenter.y - screen.y * 0.5f) / ppu, Owner().LocalPosition().z};
    Owner().SetLocalPosition(at);
}

}  // namespace halfway
