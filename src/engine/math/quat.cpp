/*
 * Builds, combines, applies and interpolates rotations held as quaternions, and converts between
 * them and Euler angles in degrees. FromEuler multiplies three single-axis turns in a fixed order
 * that ToEuler's formulas depend on, so neither can change alone. Rotate needs unit length, since
 * Inverse merely negates the vector part.
 */
#include "engine/math/quat.h"

#include <cmath>

namespace engine {

float WrapDegrees(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // Adding 360 to a tiny negative remainder such as -1e-9 rounds to exactly 360, which must
    // become 0.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    const float m = axis.Magnitude();
    if (m <= 0.0f) return Identity();
    const float half = degrees * kDegToRad * 0.5f;
    // Dividing by the axis length here lets callers pass an axis that is not normalized.
    const float s = std::sin(half) / m;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quat Quat::FromEuler(Vec3 d) {
    const Quat qx = AngleAxis(d.x, {1, 0, 0});
    const Quat qy = AngleAxis(d.y, {0, 1, 0});
    const Quat qz = AngleAxis(d.z, {0, 0, 1});
    return (qy * qx * qz).Normalized();
}

Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::Rotate(Vec3 v) const {
    const Quat p{v.x, v.y, v.z, 0.0f};
    const Quat r = (*this) * p * Inverse();
    return {r.x, r.y, r.z};
}

Quat Quat::Normalized() const {
    const float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m <= 0.0f) return Identity();
    return {x / m, y / m, z / m, w / m};
}

Vec3 Quat::ToEuler() const {
    // Inverse of FromEuler's y * x * z order.
    const float sinX = 2.0f * (w * x - y * z);
    float ex;
    float ey;
    float ez;
    if (std::fabs(sinX) >= 0.99999f) {
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRadToDeg;
        ez = 0.0f;
    } else {
        ex = std::asin(sinX) * kRadToDeg;
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRadToDeg;
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRadToDeg;
    }
    return {WrapDegrees(ex), WrapDegrees(ey), WrapDegrees(ez)};
}

Quat Slerp(Quat a, Quat b, float t) {
    float cosTheta = a.Dot(b);
    // A quaternion and its negation are the same rotation, so flipping one when the dot product is
    // negative takes the shorter way round.
    if (cosTheta < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    // For nearly equal rotations the sine divided by below approaches 0, so they are blended
    // linearly and normalized.
    if (cosTheta > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
            .Normalized();
    }
    const float theta = std::acos(cosTheta);
    const float s = std::sin(theta);
    // With theta at 60 degrees and t at 0.5, both weights are 0.5 / 0.866, about 0.577.
    const float wa = std::sin((1.0f - t) * theta) / s;
    const float wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

}  // namespace engine
