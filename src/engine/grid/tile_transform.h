#pragma once

#include <array>

#include "engine/math/vec.h"

namespace engine {

// The 4x4 transform of one grid cell, column-major (m[column * 4 + row]).
// In play it is only ever a rotation, but it is kept as a full matrix so a
// cell can carry whatever the level was authored with.
struct TileTransform {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr TileTransform Identity() { return {}; }

    // Rotation from Euler degrees, applied z first, then x, then y (the order
    // Quat::FromEuler uses). Quarter turns give exact matrices.
    static TileTransform FromEulerDegrees(Vec3 degrees);

    // Euler degrees of the rotation part, each in [0, 360). A matrix made of
    // quarter turns reads back as exact multiples of 90, so the angles the
    // game stores compare equal to what it wrote.
    Vec3 ToEulerDegrees() const;

    constexpr float At(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }
    Vec3 TransformPoint(Vec3 p) const;

    constexpr bool operator==(const TileTransform&) const = default;
};

}  // namespace engine
