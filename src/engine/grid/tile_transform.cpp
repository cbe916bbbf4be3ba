#include "engine/grid/tile_transform.h"

#include <cmath>

#include "engine/math/quat.h"

namespace engine {

namespace {

struct SinCos {
    float s;
    float c;
};

// sin(90°) computed in float is not exactly 1, and cos(90°) is not 0; the
// game relies on quarter turns staying exact.
SinCos SinCosDegrees(float degrees) {
    const float wrapped = WrapDegrees(degrees);
    if (wrapped == 0.0f) return {0.0f, 1.0f};
    if (wrapped == 90.0f) return {1.0f, 0.0f};
    if (wrapped == 180.0f) return {0.0f, -1.0f};
    if (wrapped == 270.0f) return {-1.0f, 0.0f};
    const float radians = degrees * kDegToRad;
    return {std::sin(radians), std::cos(radians)};
}

bool IsUnitOrZero(float v) { return v == 0.0f || v == 1.0f || v == -1.0f; }

// Adding zero turns -0 into +0 so read-backs print cleanly.
float Wrap(float degrees) { return WrapDegrees(degrees) + 0.0f; }

float SnapQuarter(float degrees) { return Wrap(std::round(degrees / 90.0f) * 90.0f); }

}  // namespace

TileTransform TileTransform::FromEulerDegrees(Vec3 degrees) {
    const SinCos x = SinCosDegrees(degrees.x);
    const SinCos y = SinCosDegrees(degrees.y);
    const SinCos z = SinCosDegrees(degrees.z);

    // R = Ry * Rx * Rz: z is applied first, so it sits rightmost.
    const float r00 = y.c * z.c + y.s * x.s * z.s;
    const float r01 = -y.c * z.s + y.s * x.s * z.c;
    const float r02 = y.s * x.c;
    const float r10 = x.c * z.s;
    const float r11 = x.c * z.c;
    const float r12 = -x.s;
    const float r20 = -y.s * z.c + y.c * x.s * z.s;
    const float r21 = y.s * z.s + y.c * x.s * z.c;
    const float r22 = y.c * x.c;

    TileTransform t;
    t.m = {r00 + 0.0f, r10 + 0.0f, r20 + 0.0f, 0.0f,  //
           r01 + 0.0f, r11 + 0.0f, r21 + 0.0f, 0.0f,  //
           r02 + 0.0f, r12 + 0.0f, r22 + 0.0f, 0.0f,  //
           0.0f,       0.0f,       0.0f,       1.0f};
    return t;
}

Vec3 TileTransform::ToEulerDegrees() const {
    const float r00 = At(0, 0);
    const float r01 = At(0, 1);
    const float r02 = At(0, 2);
    const float r10 = At(1, 0);
    const float r11 = At(1, 1);
    const float r12 = At(1, 2);
    const float r22 = At(2, 2);

    float ex;
    float ey;
    float ez;
    const float sinX = -r12;
    if (std::fabs(sinX) >= 0.99999f) {
        // Gimbal lock: only y - z (or y + z) is known, so put it all in y.
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(sinX > 0.0f ? r01 : -r01, r00) * kRadToDeg;
        ez = 0.0f;
    } else {
        ex = std::asin(sinX) * kRadToDeg;
        ey = std::atan2(r02, r22) * kRadToDeg;
        ez = std::atan2(r10, r11) * kRadToDeg;
    }

    bool quarterTurns = true;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) quarterTurns = quarterTurns && IsUnitOrZero(At(row, column));
    }
    if (quarterTurns) return {SnapQuarter(ex), SnapQuarter(ey), SnapQuarter(ez)};
    return {Wrap(ex), Wrap(ey), Wrap(ez)};
}

Vec3 TileTransform::TransformPoint(Vec3 p) const {
    return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
            At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
            At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
}

}  // namespace engine
