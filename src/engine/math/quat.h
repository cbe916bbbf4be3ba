#pragma once

#include "engine/math/vec.h"

namespace engine {

inline constexpr float kDegToRad = 0.017453292f;
inline constexpr float kRadToDeg = 57.29578f;

// Unit quaternion for orientations. Euler angles are degrees and apply in the
// order z, then x, then y, so a pure z angle is a turn on screen.
struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    static constexpr Quat Identity() { return {}; }
    static Quat FromEuler(Vec3 degrees);
    static Quat AngleAxis(float degrees, Vec3 axis);

    // Euler angles in degrees, each brought into [0, 360).
    Vec3 ToEuler() const;

    Quat operator*(const Quat& o) const;
    Vec3 Rotate(Vec3 v) const;
    Quat Inverse() const { return {-x, -y, -z, w}; }
    float Dot(const Quat& o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }
    Quat Normalized() const;
};

// Spherical interpolation along the shortest arc.
Quat Slerp(Quat a, Quat b, float t);

// Brings an angle in degrees into [0, 360).
float WrapDegrees(float degrees);

}  // namespace engine
