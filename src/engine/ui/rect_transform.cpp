/*
 * Turns anchors, pivots and canvas-unit offsets into pixel rectangles. ScreenRect asks ParentRect
 * for the rectangle above, which may call ScreenRect on an ancestor in turn, until a Canvas
 * supplies the root rectangle or the hierarchy runs out. PlacedIn then applies Place to each axis.
 * Each query walks up the hierarchy again.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/scene/scene_object.h"

namespace engine {

namespace {

const Canvas* NearestCanvas(const SceneObject* object) {
    for (; object != nullptr; object = object->Parent()) {
        if (const Canvas* canvas = object->GetComponent<Canvas>()) return canvas;
    }
    return nullptr;
}

struct Span {
    float min;
    float size;
};

// Solves one axis, all in pixels. For a parent from 0 to 200, both anchors and the pivot at 0.5,
// position 10 and sizeDelta 50: lo is 100, anchored is 0, the pivot lands at 110, and the span
// starts at 85 with size 50.
Span Place(float parentMin, float parentSize, float anchorMin, float anchorMax, float pivot, float position,
           float sizeDelta) {
    const float lo = parentMin + parentSize * anchorMin;
    const float anchored = parentSize * (anchorMax - anchorMin);
    const float size = anchored + sizeDelta;
    const float pivotAt = lo + anchored * pivot + position;
    return {pivotAt - size * pivot, size};
}

}  // namespace

Rect Canvas::SafeRect() const {
    // Insets wider than the screen (a bad report) leave an empty box, not a negative one.
    const float left = std::clamp(safeInsets.left, 0.0f, screenSize.x);
    const float bottom = std::clamp(safeInsets.bottom, 0.0f, screenSize.y);
    const float width = std::max(0.0f, screenSize.x - left - std::max(0.0f, safeInsets.right));
    const float height = std::max(0.0f, screenSize.y - bottom - std::max(0.0f, safeInsets.top));
    return {left, bottom, width, height};
}

Rect RectTransform::ScreenRect() const {
    if (HasOwner()) {
        if (const Canvas* canvas = Owner().GetComponent<Canvas>()) return canvas->ScreenRect();
    }
    return PlacedIn(ParentRect(), ScaleFactor());
}

Rect RectTransform::PlacedIn(const Rect& parent, float scale) const {
    // Only the offsets are scaled; the parent's rectangle is already in pixels and the anchors and
    // pivot are fractions.
    const Span x = Place(parent.x, parent.width, anchorMin.x, anchorMax.x, pivot.x, anchoredPosition.x * scale,
                         sizeDelta.x * scale);
    const Span y = Place(parent.y, parent.height, anchorMin.y, anchorMax.y, pivot.y, anchoredPosition.y * scale,
                         sizeDelta.y * scale);
    return {x.min, y.min, x.size, y.size};
}

Rect RectTransform::HitRect() const {
    const Rect r = ScreenRect();
    if (hitPadding == Insets{}) return r;
    const float s = ScaleFactor();
    // The origin moves by the left and bottom padding alone, while the size grows by both sides,
    // so the right and top edges move out too.
    return {r.x - hitPadding.left * s, r.y - hitPadding.bottom * s, r.width + (hitPadding.left + hitPadding.right) * s,
            r.height + (hitPadding.bottom + hitPadding.top) * s};
}

float RectTransform::ScaleFactor() const {
    const Canvas* canvas = HasOwner() ? NearestCanvas(&Owner()) : nullptr;
    return canvas ? canvas->scaleFactor : 1.0f;
}

void RectTransform::Stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    anchoredPosition = {};
    sizeDelta = {};
}

Rect RectTransform::ParentRect() const {
    if (!HasOwner()) return {};
    // Plain objects between two UI elements are looked through, so grouping
    // nodes do not have to carry a RectTransform of their own.
    for (const SceneObject* above = Owner().Parent(); above != nullptr; above = above->Parent()) {
        // Canvas is tested before RectTransform because an object may carry both, and its
        // RectTransform would return the canvas's ScreenRect without regard to this element's
        // ignoreSafeArea.
        if (const Canvas* canvas = above->GetComponent<Canvas>())
            return ignoreSafeArea ? canvas->FullRect() : canvas->ScreenRect();
        if (const RectTransform* rect = above->GetComponent<RectTransform>()) return rect->ScreenRect();
    }
    return {};
}

}  // namespace engine
