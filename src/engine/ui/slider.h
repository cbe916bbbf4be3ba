#pragma once

#include <string_view>

#include "engine/scene/trackable.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class RectTransform;

// A value between minValue and maxValue, set by pressing or dragging along
// the slider's rectangle (left is minValue) or stepped with left and right
// while selected; up and down leave it as from any other control.
class Slider : public Selectable, public IPointerDownHandler, public IPointerMoveHandler, public IPointerUpHandler {
public:
    static constexpr std::string_view kTypeName = "Slider";

    float minValue = 0.0f;
    float maxValue = 1.0f;
    // Written by the scene as the starting value; read it as it is, change it
    // through SetValue so listeners hear of it.
    float value = 0.0f;
    bool wholeNumbers = false;
    // One left or right step; 0 takes a tenth of the range.
    float step = 0.0f;
    // Stretched from the left edge of its parent to the value's fraction.
    Ref<RectTransform> fillRect;
    // Placed at the value's fraction along its parent.
    Ref<RectTransform> handleRect;

    // Called with the new value, only when a change moved it.
    UiEvent<float> onValueChanged;

    // Clamped to the range and, with wholeNumbers, rounded.
    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue);
    // 0 at minValue, 1 at maxValue.
    float NormalizedValue() const;
    float Step() const;

    void OnMove(Vec2 direction) override;
    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerMove(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData&) override { EndPress(); }

protected:
    void OnEnable() override { UpdateVisuals(); }
    void LateUpdate() override;

private:
    float Sanitized(float v) const;
    void Set(float newValue, bool notify);
    void SetFromPointer(Vec2 position);
    void UpdateVisuals();
};

}  // namespace engine
