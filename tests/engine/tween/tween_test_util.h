#pragma once

#include <cmath>
#include <functional>

#include "engine/tween/tween_manager.h"

namespace engine::test {

inline constexpr float kFrame = 1.0f / 60.0f;

// A float the tests animate, counting writes so "not touched" can be checked.
struct Value {
    float v = 0.0f;
    int writes = 0;

    std::function<float()> Getter() {
        return [this] { return v; };
    }
    std::function<void(float)> Setter() {
        return [this](float x) {
            v = x;
            ++writes;
        };
    }
};

inline Tween& TweenTo(TweenManager& tweens, Value& value, float end, float duration) {
    return tweens.To<float>(value.Getter(), value.Setter(), end, duration);
}

// Runs `frames` fixed steps.
inline void Step(TweenManager& tweens, int frames, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) tweens.Update(dt);
}

inline int Frames(float seconds) { return static_cast<int>(std::lround(seconds / kFrame)); }

}  // namespace engine::test
