#include "engine/tween/tween_track.h"

namespace engine::tween_detail {
namespace {

// Weighted form rather than a + (b - a) * t so both ends come out exact.
float Mix(float a, float b, float t) { return a * (1.0f - t) + b * t; }

}  // namespace

float Sample(const LerpTrack<float>& track, float p) { return Mix(track.start, track.end, p); }

Vec2 Sample(const LerpTrack<Vec2>& track, float p) {
    const Vec2& a = track.start;
    const Vec2& b = track.end;
    return {Mix(a.x, b.x, p), Mix(a.y, b.y, p)};
}

Vec3 Sample(const LerpTrack<Vec3>& track, float p) {
    const Vec3& a = track.start;
    const Vec3& b = track.end;
    return {Mix(a.x, b.x, p), Mix(a.y, b.y, p), Mix(a.z, b.z, p)};
}

Color Sample(const LerpTrack<Color>& track, float p) {
    const Color& a = track.start;
    const Color& b = track.end;
    return {Mix(a.r, b.r, p), Mix(a.g, b.g, p), Mix(a.b, b.b, p), Mix(a.a, b.a, p)};
}

Quat Sample(const RotateTrack& track, float p) {
    // Slerp renormalises, which would leave a finished turn a hair off target.
    if (p == 0.0f) return track.start;
    if (p == 1.0f) return track.end;
    return Slerp(track.start, track.end, p);
}

}  // namespace engine::tween_detail
