#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace engine {

// The usual named easing curves (Penner's set).
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for t in [0, 1]. t is clamped first, so every curve gives
// exactly 0 and 1 at its ends and a finished tween lands on its end value.
float Evaluate(Ease ease, float t);

// Names match the enumerators ("InOutBack"); matching is exact.
std::optional<Ease> ParseEase(std::string_view name);
std::string_view EaseName(Ease ease);

// Every curve in declaration order, for data checks and debug menus.
std::span<const Ease> AllEases();

}  // namespace engine
