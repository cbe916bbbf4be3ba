#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/tween/tween.h"

namespace engine {

template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, Vec2> || std::same_as<T, Vec3> || std::same_as<T, Color>;

// Owns and drives every tween of a scene. Tweens run in creation order, so of
// two tweens on one value the newer one writes last. Not reentrant: Update must
// not be called from a tween callback.
class TweenManager {
public:
    // `random(n)` must be uniform in [0, n); when empty, a fixed-seed generator
    // is used so runs repeat exactly.
    explicit TweenManager(std::function<int(int)> random = {});
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    ~TweenManager();

    // From the value read when the tween starts (after its delay) to `endValue`.
    template <TweenValue T>
    Tween& To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
              T endValue, float duration) {
        return Add(tween_detail::LerpTrack<T>{std::move(getter), std::move(setter), T{}, endValue}, duration);
    }

    // Turns along the shortest arc to the orientation given in Euler degrees.
    Tween& RotateTo(std::function<Quat()> getter, std::function<void(Quat)> setter, Vec3 endEulerDegrees,
                    float duration);

    // Swings out by `punch` and back, about `vibrato` swings a second, each
    // smaller than the last; backswings past the start are scaled by
    // `elasticity` in [0, 1]. Ends exactly on the start value.
    Tween& Punch(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch, float duration,
                 int vibrato = 10, float elasticity = 1.0f);

    // Jitters around the start by up to `strength` per axis, about `vibrato`
    // shakes a second, each turning up to `randomness` degrees (0..180) away
    // from straight back. Ends exactly on the start value.
    Tween& Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float duration, Vec3 strength,
                 int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);

    // Tweens created during an Update first move on the next one.
    void Update(float dt);

    // Kill and Rewind only reach tweens that exist when they are called, so a
    // callback they trigger can safely start a replacement with the same id.
    // With `complete`, tweens jump to their end value and run their callbacks.
    int Kill(std::string_view id, bool complete = false);
    int KillByTarget(const void* target, bool complete = false);
    // Writes each tween's captured start value back (if it had started) and
    // pauses it at time 0; Play runs it again, from its delay if `includeDelay`.
    int RewindByTarget(const void* target, bool includeDelay = true);

    int ActiveCount() const;
    // Preallocates room; going past it is fine. There are no sequences yet, so
    // their share is kept as spare tween slots.
    void SetCapacity(int tweens, int sequences = 0);
    // Kills everything without callbacks.
    void Clear();

private:
    class Busy;

    Tween& Add(tween_detail::Track track, float duration);
    template <class Match, class Action>
    int ForEach(const Match& match, const Action& action);
    void Compact();

    std::vector<std::unique_ptr<Tween>> tweens_;
    // Finished tweens kept for reuse, so steady play allocates no tween objects.
    std::vector<std::unique_ptr<Tween>> spare_;
    std::vector<std::unique_ptr<Tween>> dying_;
    std::function<int(int)> random_;
    int busy_ = 0;
};

}  // namespace engine
