/*
 * Turns pointer positions and sideways moves into a number within a range, and shows it by moving
 * the anchors of a fill and a handle. Input ends in Set, which sanitizes, updates the visuals and
 * only then notifies. LateUpdate does the first two again without notifying, so directly written
 * fields show up too.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// The bounds may come in either order. NaN is replaced first, since clamp would let it through.
float Slider::Sanitized(float v) const {
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

// A reversed range works too: from 10 to 0, a value of 7 gives -3 / -10 = 0.3.
float Slider::NormalizedValue() const {
    const float range = maxValue - minValue;
    if (range == 0.0f) return 0.0f;
    return std::clamp((Sanitized(value) - minValue) / range, 0.0f, 1.0f);
}

// Whole-number steps are at least 1: a range of 0 to 4 gives 0.4, which would round to 0 and never
// move.
float Slider::Step() const {
    const float s = step > 0.0f ? step : std::abs(maxValue - minValue) / 10.0f;
    return wholeNumbers ? std::max(1.0f, std::round(s)) : s;
}

void Slider::SetValue(float newValue) { Set(newValue, true); }
void Slider::SetValueWithoutNotify(float newValue) { Set(newValue, false); }

void Slider::Set(float newValue, bool notify) {
    const float before = value;
    value = Sanitized(newValue);
    UpdateVisuals();
    // A listener may destroy the slider: nothing of it is touched after.
    if (notify && value != before) onValueChanged.Invoke(value);
}

void Slider::OnMove(Vec2 direction) {
    const bool sideways = std::abs(direction.x) > std::abs(direction.y);
    if (!sideways || !IsNavigable()) {
        Selectable::OnMove(direction);
        return;
    }
    // From the value as shown, should the range have changed under it.
    SetValue(Sanitized(value) + (direction.x > 0.0f ? Step() : -Step()));
}

void Slider::OnPointerDown(const PointerEventData& event) {
    if (!IsNavigable()) return;
    BeginPress();
    SetFromPointer(event.position);
}

void Slider::OnPointerMove(const PointerEventData& event) {
    if (IsPressed()) SetFromPointer(event.position);
}

// With the box at x 100 and 200 wide, a pointer at 150 gives t = 0.25; drags past an edge stop at
// that end.
void Slider::SetFromPointer(Vec2 position) {
    const RectTransform* rect = Owner().GetComponent<RectTransform>();
    if (!rect) return;
    const Rect box = rect->ScreenRect();
    if (box.width <= 0.0f) return;
    const float t = std::clamp((position.x - box.x) / box.width, 0.0f, 1.0f);
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::LateUpdate() {
    // The scene may have written `value` directly; show it as it will read.
    value = Sanitized(value);
    UpdateVisuals();
    Selectable::LateUpdate();
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin.x = 0.0f;
        fill->anchorMax.x = t;
    }
    if (RectTransform* handle = handleRect.Get()) handle->anchorMin.x = handle->anchorMax.x = t;
}

}  // namespace engine
