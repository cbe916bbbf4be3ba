#include "presentation/background_drift.h"

#include <cmath>

#include "engine/scene/clock.h"
#include "engine/ui/rect_transform.h"

namespace halfway {

void BackgroundDrift::Update() {
    time_ += Time().DeltaTime() * speed;
    constexpr float kTau = 6.2831853f;
    for (const Shape& s : shapes) {
        engine::RectTransform* r = s.rect.Get();
        if (!r || s.period <= 0.0f) continue;
        const float t = kTau * (time_ / s.period + s.phase);
        // A figure-of-eight-ish loop: x once around, y twice.
        r->anchoredPosition = s.home + Vec2{s.reach.x * std::sin(t), s.reach.y * std::sin(2.0f * t) * 0.5f};
    }
}

}  // namespace halfway
