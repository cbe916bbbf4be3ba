#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/tween/ease.h"
#include "engine/tween/tween_track.h"

namespace engine {

enum class LoopType { Restart, Yoyo };

// One running animation, owned by a TweenManager. The reference the manager
// hands out stays valid until the tween completes or is killed and the next
// Update has run; keep an id or target to reach it later instead.
class Tween {
public:
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween& SetId(std::string id);
    // Once `lifeToken` expires the tween dies silently, before any further
    // write. An empty token means the target's life is not watched.
    Tween& SetTarget(const void* target, std::weak_ptr<const void> lifeToken = {});
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // Total number of cycles; 1 plays once, -1 repeats forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& OnComplete(std::function<void()> callback);

    void Pause();
    void Play();
    bool IsPlaying() const { return active_ && playing_; }
    bool IsActive() const { return active_; }
    const std::string& Id() const { return id_; }
    const void* Target() const { return target_; }

private:
    friend class TweenManager;

    Tween() = default;

    void Begin(tween_detail::Track track, float duration);
    void Reset();
    bool LifeLost() const { return watchesLife_ && life_.expired(); }
    bool HasAccessors() const;

    void Step(float dt);
    // Writes the final value and runs the callback (unless the target died).
    void Complete();
    // Back to time 0, paused; writes the start value if one was captured.
    void Rewind(bool includeDelay);
    void Drop();

    void Capture();
    // Returns false when the tween is no longer active afterwards.
    bool Write(float easedProgress);
    bool Backwards() const { return loopType_ == LoopType::Yoyo && cycle_ % 2 == 1; }
    bool CycleDone() const;
    // Counts a finished cycle; returns true when it was the last one.
    bool FinishCycle();

    tween_detail::Track track_;
    std::string id_;
    const void* target_ = nullptr;
    std::weak_ptr<const void> life_;
    bool watchesLife_ = false;
    std::function<void()> onComplete_;

    // Time kept in double: thousands of float frame steps would otherwise
    // drift far enough to finish a long tween a frame late.
    double duration_ = 0.0;
    double delay_ = 0.0;
    double delayLeft_ = 0.0;
    double elapsed_ = 0.0;
    int loops_ = 1;
    int cycle_ = 0;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = kDefaultEase;
    bool active_ = false;
    bool playing_ = false;
    bool started_ = false;
};

}  // namespace engine
