#pragma once

#include <cstdint>

namespace engine {

// Game time. The scene owns it and advances it once per frame; components read
// it and never look at the wall clock.
class Clock {
public:
    // Seconds of the current frame, after the clamp.
    float DeltaTime() const { return deltaTime_; }
    // Game time since the scene clock started, in seconds.
    double Now() const { return now_; }
    std::int64_t FrameCount() const { return frameCount_; }

    // A long stall (a dragged or suspended window) counts as this much at most,
    // so pacing, tweens and timers never jump.
    float MaxDeltaTime() const { return maxDeltaTime_; }
    void SetMaxDeltaTime(float seconds) { maxDeltaTime_ = seconds; }

    void Advance(float seconds) {
        if (!(seconds > 0.0f)) seconds = 0.0f;  // also rejects NaN
        if (seconds > maxDeltaTime_) seconds = maxDeltaTime_;
        deltaTime_ = seconds;
        now_ += seconds;
        ++frameCount_;
    }

private:
    float deltaTime_ = 0.0f;
    double now_ = 0.0;
    std::int64_t frameCount_ = 0;
    float maxDeltaTime_ = 0.1f;
};

}  // namespace engine
