/*
 * Turns linear progress into eased progress and maps curves to and from their names. Evaluate
 * settles both ends first and then picks one formula per curve, with shared helpers for the power
 * and bounce families. Names and the list of curves come from one table in enum order, which a
 * compile-time check enforces. No state is kept between calls.
 */
#include "engine/tween/ease.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace engine {
namespace {

struct NamedEase {
    Ease ease;
    std::string_view name;
};

constexpr std::array<NamedEase, 31> kNamed{{
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},
    {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},
    {Ease::InOutCirc, "InOutCirc"},
    {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},
    {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},
    {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
}};

// EaseName indexes the table by enumerator, so its order must follow the enum.
constexpr bool TableFollowsEnum() {
    // Too few rows would leave zeroed entries at the end of the array; they read as Linear and
    // fail this comparison.
    for (std::size_t i = 0; i < kNamed.size(); ++i) {
        if (static_cast<std::size_t>(kNamed[i].ease) != i) return false;
    }
    // Covers the whole enum only while InOutBounce is its last enumerator.
    return static_cast<std::size_t>(Ease::InOutBounce) + 1 == kNamed.size();
}
static_assert(TableFollowsEnum());

constexpr std::array<Ease, kNamed.size()> kAll = [] {
    std::array<Ease, kNamed.size()> all{};
    for (std::size_t i = 0; i < kNamed.size(); ++i) all[i] = kNamed[i].ease;
    return all;
}();

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
// Radians per unit of 10t: a full wave needs 10t to grow by 3, so it takes 0.3 of the tween.
constexpr float kElasticStep = 2.0f * kPi / 3.0f;
constexpr float kElasticInOutStep = 2.0f * kPi / 4.5f;

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Repeated multiplication, so power must be at least 1; 0.5 with power 3 gives 0.125.
float InPower(float t, int power) {
    float r = t;
    for (int i = 1; i < power; ++i) r *= t;
    return r;
}

// InPower turned end for end: 0.5 with power 3 gives 1 - 0.125 = 0.875.
float OutPower(float t, int power) { return 1.0f - InPower(1.0f - t, power); }

// Two half-size curves that meet at 0.5. With power 2, t = 0.25 gives 0.5^2 / 2 = 0.125 and t =
// 0.75 gives 1 - 0.125 = 0.875.
float InOutPower(float t, int power) {
    if (t < 0.5f) return InPower(2.0f * t, power) / 2.0f;
    return 1.0f - InPower(2.0f - 2.0f * t, power) / 2.0f;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also catches NaN
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine:
            return (1.0f - std::cos(kPi * t)) / 2.0f;
        case Ease::InQuad:
            return InPower(t, 2);
        case Ease::OutQuad:
            return OutPower(t, 2);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return InPower(t, 5);
        case Ease::OutQuint:
            return OutPower(t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
            // At t = 0 this formula would give 2^-10, about 0.001; the early returns above are
            // what make the ends exact.
            return std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f : (2.0f - std::exp2(10.0f - 20.0f * t)) / 2.0f;
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t)) + 1.0f) / 2.0f;
        case Ease::InElastic:
            // At t = 1 the angle is -0.75 * 2 pi / 3 = -pi / 2, so the sine is -1 and the leading
            // minus turns the result into 1.
            return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElasticStep);
        case Ease::OutElastic:
            return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * kElasticStep) + 1.0f;
        case Ease::InOutElastic: {
            // At t = 0.5 the wave is sin(-pi / 2) = -1, so both branches give 0.5 and join without
            // a jump.
            const float wave = std::sin((20.0f * t - 11.125f) * kElasticInOutStep);
            return t < 0.5f ? -std::exp2(20.0f * t - 10.0f) * wave / 2.0f
                            : std::exp2(10.0f - 20.0f * t) * wave / 2.0f + 1.0f;
        }
        case Ease::InBack:
            // Dips below 0 before it rises: t = 0.5 gives 0.338 - 0.425, about -0.088. Code that
            // uses eased progress must accept values outside 0 to 1.
            return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            const float u = 2.0f * t;
            if (t < 0.5f) return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) / 2.0f;
            const float v = u - 2.0f;
            return (v * v * ((kBackInOut + 1.0f) * v + kBackInOut) + 2.0f) / 2.0f;
        }
        case Ease::InBounce:
            // OutBounce turned end for end: at t = 0.5 it gives 1 - 0.765625 = 0.234375.
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value that is not an enumerator, which then acts as Linear.
    return t;
}

std::optional<Ease> ParseEase(std::string_view name) {
    for (const NamedEase& entry : kNamed) {
        if (entry.name == name) return entry.ease;
    }
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    // A negative value turns into a huge index, so the one bounds check covers both sides; out of
    // range gives an empty name.
    const auto index = static_cast<std::size_t>(ease);
    return index < kNamed.size() ? kNamed[index].name : std::string_view{};
}

// The span views a static array, so it stays valid after the call.
std::span<const Ease> AllEases() { return kAll; }

}  // namespace engine
