/*
 * Supplies small value types for float vectors and integer cell coordinates, with arithmetic done
 * component by component. Comparison with == is exact on all three types, while ApproxEqual
 * accepts float vectors that differ by a tiny distance. The hash at the end lets cells be keys in
 * unordered containers, and equal cells hash alike because it reads just the three compared
 * components.
 */
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace engine {

// Tolerance under which two vectors count as equal; matches the comparison the
// rules were tuned with (squared distance below 1e-10, as a float).
inline constexpr float kVectorEqualitySqr = 9.9999994e-11f;

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Exact component equality; use ApproxEqual for the tolerant test.
    constexpr bool operator==(const Vec2&) const = default;

    // Avoids the square root, which is enough for comparing lengths or testing against a squared
    // limit.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vec2 Normalized() const {
        const float m = Magnitude();
        // A vector of length 1e-5 or less gives zero instead of a direction made of rounding
        // noise. (3, 4) has length 5 and gives (0.6, 0.8).
        return m > 1e-5f ? Vec2{x / m, y / m} : Vec2{};
    }
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Explicit, so a Vec2 variable passed where a Vec3 is expected fails to compile instead of
    // quietly gaining a z of 0.
    constexpr explicit Vec3(Vec2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;

    constexpr Vec2 xy() const { return {x, y}; }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
};

// Component-wise product.
constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

constexpr bool ApproxEqual(Vec2 a, Vec2 b) { return (a - b).SqrMagnitude() < kVectorEqualitySqr; }
constexpr bool ApproxEqual(Vec3 a, Vec3 b) { return (a - b).SqrMagnitude() < kVectorEqualitySqr; }

// An integer cell coordinate of a grid layer; z is 0 in play.
struct CellPos {
    int x = 0;
    int y = 0;
    int z = 0;

    constexpr CellPos() = default;
    constexpr CellPos(int x_, int y_, int z_ = 0) : x(x_), y(y_), z(z_) {}

    constexpr CellPos operator+(CellPos o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr CellPos operator-(CellPos o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr bool operator==(const CellPos&) const = default;
};

}  // namespace engine

template <>
struct std::hash<engine::CellPos> {
    std::size_t operator()(const engine::CellPos& c) const noexcept {
        // Going through 32 unsigned bits first stops a negative coordinate from filling the upper
        // half with ones: -1 becomes 4294967295.
        const auto ux = static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.x));
        const auto uy = static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.y));
        const auto uz = static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.z));
        // Each coordinate has its own multiplier, so that swapped ones such as (1, 2) and (2, 1)
        // are told apart. The products may exceed 64 bits, and unsigned arithmetic then wraps by
        // definition.
        std::uint64_t h = ux * 0x9E3779B97F4A7C15ull ^ (uy + 0x7F4A7C159E3779B9ull) * 0xBF58476D1CE4E5B9ull;
        h ^= uz * 0x94D049BB133111EBull;
        // Folds high bits into the low ones, which matter most where size_t has 32 bits or a
        // container picks buckets by the low bits.
        return static_cast<std::size_t>(h ^ (h >> 31));
    }
};
