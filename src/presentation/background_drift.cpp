#include "presentation/background_drift.h"

#include <cmath>

#include "engine/scene/clock.h"
#include "engine/ui/rect_transform.h"

namespace halfway {

// Each shape moves in tenth-of-a-second steps: at their pace a step is
// about a pixel, which no eye tells from gliding, and the frames between draw
// the same picture of it, which a painter that repaints only what changed
// then skips. The shapes take their steps on different frames, so no frame
// repaints them all.
constexpr float kStepSeconds = 0.1f;

void BackgroundDrift::Update() {
    time_ += Time().DeltaTime() * speed;
    placedAt_.resize(shapes.size(), -1.0f);
    constexpr float kTau = 6.2831853f;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const Shape& s = shapes[i];
        engine::RectTransform* r = s.rect.Get();
        if (!r || s.period <= 0.0f) continue;
        const float offset = kStepSeconds * static_cast<float>(i) / static_cast<float>(shapes.size());
        const float stepped = std::floor((time_ + offset) / kStepSeconds) * kStepSeconds - offset;
        if (stepped == placedAt_[i]) continue;
        placedAt_[i] = stepped;
        const float t = kTau * (stepped / s.period + s.phase);
        // A figure-of-eight-ish loop: x once around, y twice.
        r->anchoredPosition = s.home + Vec2{s.reach.x * std::sin(t), s.reach.y * std::sin(2.0f * t) * 0.5f};
    }
}

}  // namespace halfway
