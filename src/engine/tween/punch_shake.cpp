#include <algorithm>
#include <cmath>

#include "engine/tween/tween_track.h"

namespace engine::tween_detail {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kRandomSteps = 1 << 16;

}  // namespace

int SwingCount(int vibrato, float duration) {
    const long count = std::lround(static_cast<float>(vibrato) * std::max(duration, 0.0f));
    return static_cast<int>(std::clamp(count, 1L, 100000L));
}

// Each swing is a half sine bump, alternating sides and shrinking linearly, so
// the first one reaches the full punch and the last one settles on the start.
Vec3 Sample(const PunchTrack& track, float p) {
    if (!(p > 0.0f) || p >= 1.0f) return track.start;
    const int swings = std::max(track.swings, 1);
    const float position = p * static_cast<float>(swings);
    const int index = std::min(static_cast<int>(position), swings - 1);
    float amplitude = 1.0f - static_cast<float>(index) / static_cast<float>(swings);
    if (index % 2 == 1) amplitude *= -track.elasticity;
    return track.start + track.punch * (amplitude * std::sin(kPi * (position - static_cast<float>(index))));
}

Vec3 Sample(const ShakeTrack& track, float p) {
    const int points = static_cast<int>(track.path.size());
    if (points == 0 || !(p > 0.0f) || p >= 1.0f) return track.start;
    const float position = p * static_cast<float>(points);
    const int index = std::min(static_cast<int>(position), points - 1);
    const float f = position - static_cast<float>(index);
    const Vec3 from = index == 0 ? Vec3{} : track.path[static_cast<std::size_t>(index - 1)];
    const Vec3 to = track.path[static_cast<std::size_t>(index)];
    return track.start + from * (1.0f - f) + to * f;
}

// Each shake heads roughly back the way the last one came, turned by up to
// `randomness` degrees, so the motion reads as a shake and not a drift.
void BuildShakePath(std::vector<Vec3>& path, int points, Vec3 strength, float randomness, bool fadeOut,
                    const std::function<int(int)>& random) {
    points = std::max(points, 2);
    path.assign(static_cast<std::size_t>(points), Vec3{});
    const auto unit = [&random] {
        return static_cast<float>(std::clamp(random(kRandomSteps), 0, kRandomSteps - 1)) /
               static_cast<float>(kRandomSteps);
    };
    float angle = unit() * 360.0f;
    for (int k = 0; k < points - 1; ++k) {
        if (k > 0) angle = WrapDegrees(angle + 180.0f + (2.0f * unit() - 1.0f) * randomness);
        const float amplitude = fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(points - 1) : 1.0f;
        const float radians = angle * kDegToRad;
        path[static_cast<std::size_t>(k)] =
            Vec3{std::cos(radians) * strength.x, std::sin(radians) * strength.y, (2.0f * unit() - 1.0f) * strength.z} *
            amplitude;
    }
}

}  // namespace engine::tween_detail
