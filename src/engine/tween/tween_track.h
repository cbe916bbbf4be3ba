#pragma once

#include <functional>
#include <variant>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"

// What a tween drives: the accessors of its value plus whatever it needs to
// turn eased progress into a value. Internal to the tween facility.
namespace engine::tween_detail {

template <class T>
struct LerpTrack {
    std::function<T()> get;
    std::function<void(T)> set;
    T start{};
    T end{};
};

struct RotateTrack {
    std::function<Quat()> get;
    std::function<void(Quat)> set;
    Quat start;
    Quat end;
};

struct PunchTrack {
    std::function<Vec3()> get;
    std::function<void(Vec3)> set;
    Vec3 start;
    Vec3 punch;
    int swings = 1;
    float elasticity = 1.0f;
};

struct ShakeTrack {
    std::function<Vec3()> get;
    std::function<void(Vec3)> set;
    Vec3 start;
    // Offsets visited at even intervals; the last one is always zero.
    std::vector<Vec3> path;
};

using Track = std::variant<std::monostate, LerpTrack<float>, LerpTrack<Vec2>, LerpTrack<Vec3>, LerpTrack<Color>,
                           RotateTrack, PunchTrack, ShakeTrack>;

// Value at eased progress p, which may leave [0, 1] for overshooting curves.
// p == 0 gives exactly the start and p == 1 exactly the end (the start again
// for punch and shake).
float Sample(const LerpTrack<float>& track, float p);
Vec2 Sample(const LerpTrack<Vec2>& track, float p);
Vec3 Sample(const LerpTrack<Vec3>& track, float p);
Color Sample(const LerpTrack<Color>& track, float p);
Quat Sample(const RotateTrack& track, float p);
Vec3 Sample(const PunchTrack& track, float p);
Vec3 Sample(const ShakeTrack& track, float p);

// Number of back-and-forth moves for `vibrato` moves per second.
int SwingCount(int vibrato, float duration);

// Fills `path` with the shake's offsets; `random(n)` is uniform in [0, n).
void BuildShakePath(std::vector<Vec3>& path, int points, Vec3 strength, float randomness, bool fadeOut,
                    const std::function<int(int)>& random);

}  // namespace engine::tween_detail
