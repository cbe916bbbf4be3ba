/*
 * Carries one tween through its life: Begin sets it up, Step moves it on, Complete or Drop ends
 * it, and Reset wipes it for reuse. Step uses up the delay, captures the start value once, turns
 * elapsed time into cycles and eased progress, and passes that to Write. Setters and callbacks are
 * user code that can end the tween midway, so Write reports whether it is still active.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace engine {
namespace {

// Frame steps such as 1/60 s do not sum exactly; without some slack a tween
// could finish a frame after its nominal end.
constexpr double kSlack = 1e-6;
// Shorter cycles count as instant, which also keeps endless loops finite.
constexpr double kMinDuration = 1e-4;

// Compares control blocks, because expired() is true both for a token that was never set and for
// one whose owner has died. The second kind must still count as watched.
bool IsEmpty(const std::weak_ptr<const void>& token) {
    const std::weak_ptr<const void> none;
    return !token.owner_before(none) && !none.owner_before(token);
}

double NonNegative(float value) { return value > 0.0f ? static_cast<double>(value) : 0.0; }

}  // namespace

Tween& Tween::SetId(std::string id) {
    id_ = std::move(id);
    return *this;
}

Tween& Tween::SetTarget(const void* target, std::weak_ptr<const void> lifeToken) {
    target_ = target;
    // Has to come before the move, which leaves lifeToken empty.
    watchesLife_ = !IsEmpty(lifeToken);
    life_ = std::move(lifeToken);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    delay_ = NonNegative(seconds);
    // Before the start this restarts the countdown in full; afterwards the new delay matters only
    // to a Rewind that includes it.
    if (!started_) delayLeft_ = delay_;
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    // Any negative count means endless, and 0 is raised to 1.
    loops_ = loops < 0 ? -1 : std::max(loops, 1);
    loopType_ = type;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return *this;
}

void Tween::Pause() { playing_ = false; }

void Tween::Play() {
    if (active_) playing_ = true;
}

void Tween::Begin(tween_detail::Track track, float duration) {
    Reset();
    track_ = std::move(track);
    duration_ = NonNegative(duration);
    active_ = true;
    playing_ = true;
}

void Tween::Reset() {
    track_ = std::monostate{};
    id_.clear();
    target_ = nullptr;
    life_.reset();
    watchesLife_ = false;
    onComplete_ = nullptr;
    duration_ = delay_ = delayLeft_ = elapsed_ = 0.0;
    loops_ = 1;
    cycle_ = 0;
    loopType_ = LoopType::Restart;
    ease_ = kDefaultEase;
    active_ = playing_ = started_ = false;
}

// Calling an empty std::function throws, so the manager drops a tween that fails this test before
// it can run.
bool Tween::HasAccessors() const {
    return std::visit(
        [](const auto& track) {
            if constexpr (std::is_same_v<std::decay_t<decltype(track)>, std::monostate>) {
                return false;
            } else {
                return track.get && track.set;
            }
        },
        track_);
}

void Tween::Step(float dt) {
    // Tested ahead of the pause, so a paused tween also ends when its target dies.
    if (LifeLost()) {
        Drop();
        return;
    }
    if (!playing_) return;
    double time = NonNegative(dt);
    if (delayLeft_ > 0.0) {
        delayLeft_ -= time;
        if (delayLeft_ > kSlack) return;
        // Time beyond the delay goes to the animation: a delay of 0.1 with a step of 0.25 leaves
        // 0.15.
        time = std::max(0.0, -delayLeft_);
        delayLeft_ = 0.0;
    }
    if (!started_) Capture();

    // A zero duration would never leave the loop below. An endless tween instead counts one cycle
    // per step, so a yoyo flips between its two end values.
    if (duration_ < kMinDuration) {
        if (loops_ >= 0) {
            Complete();
        } else if (Write(Backwards() ? 0.0f : 1.0f)) {
            FinishCycle();
        }
        return;
    }
    elapsed_ += time;
    // One long step can finish several cycles: 1.2 s on an endless 0.5 s tween leaves 0.2 s, so p
    // is 0.4 in the third cycle.
    while (CycleDone()) {
        if (FinishCycle()) {
            Complete();
            return;
        }
        // The overshoot carries into the next cycle.
        elapsed_ = std::max(0.0, elapsed_ - duration_);
    }
    const float p = static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0));
    // A backward cycle retraces the same curve: with OutQuad, p = 0.25 gives 0.4375 forwards and
    // Evaluate(0.75) = 0.9375 backwards.
    Write(Evaluate(ease_, Backwards() ? 1.0f - p : p));
}

// The slack grows with the duration: 2e-6 s for a 1 s tween, 1e-5 s for a 9 s one.
bool Tween::CycleDone() const { return elapsed_ >= duration_ - kSlack * (1.0 + duration_); }

bool Tween::FinishCycle() {
    if (loops_ >= 0 && cycle_ + 1 >= loops_) return true;
    // Endless loops only need the parity, for yoyo.
    cycle_ = loops_ < 0 ? (cycle_ + 1) % 2 : cycle_ + 1;
    return false;
}

void Tween::Complete() {
    if (!active_) return;
    if (LifeLost()) {
        Drop();
        return;
    }
    // A tween completed during its delay has no start value yet, and punches and shakes end on
    // that value.
    if (!started_) Capture();
    // An even number of yoyo cycles finishes where it began, such as 2 for out and back.
    const bool endsAtStart = loopType_ == LoopType::Yoyo && loops_ > 0 && loops_ % 2 == 0;
    if (!Write(endsAtStart ? 0.0f : 1.0f)) return;
    // Cleared before the callback, so a kill made from inside it skips this tween.
    active_ = false;
    if (!onComplete_ || LifeLost()) return;
    // Moved out first: the callback may reach this tween again through the manager.
    const std::function<void()> callback = std::move(onComplete_);
    onComplete_ = nullptr;
    callback();
}

void Tween::Rewind(bool includeDelay) {
    if (!active_) return;
    if (LifeLost()) {
        Drop();
        return;
    }
    // started_ stays set, so a replay uses the start value already captured and does not read the
    // getter again.
    if (started_ && !Write(0.0f)) return;
    elapsed_ = 0.0;
    cycle_ = 0;
    delayLeft_ = includeDelay ? delay_ : 0.0;
    playing_ = false;
}

// The accessors are left in place because this can run from inside the setter, which must not be
// destroyed during its own call. Reset releases them later.
void Tween::Drop() {
    active_ = false;
    onComplete_ = nullptr;
}

void Tween::Capture() {
    started_ = true;
    std::visit(
        [](auto& track) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(track)>, std::monostate>) track.start = track.get();
        },
        track_);
}

bool Tween::Write(float easedProgress) {
    if (LifeLost()) {
        Drop();
        return false;
    }
    std::visit(
        [easedProgress](const auto& track) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(track)>, std::monostate>) {
                track.set(tween_detail::Sample(track, easedProgress));
            }
        },
        track_);
    // The setter itself may have killed this tween.
    return active_;
}

}  // namespace engine
