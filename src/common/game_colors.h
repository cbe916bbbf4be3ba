#pragma once

#include "engine/math/color.h"

namespace halfway::colors {

constexpr engine::Color Hex(unsigned rgb, float a = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, a};
}

// One warm and one cool hand, so the two read apart at a glance; the board
// is cream on a deep blue-grey.
inline constexpr engine::Color kBackground = Hex(0x2B2D42);
inline constexpr engine::Color kLeftHand = Hex(0xFF7B5C);
inline constexpr engine::Color kRightHand = Hex(0x2D74BC);
inline constexpr engine::Color kText = Hex(0xF3EBDD);
inline constexpr engine::Color kTextDim = Hex(0xF3EBDD, 0.75f);  // 4.5:1 on the panels
// Each hand's count sits on a disc of the hand's deep shade: cream digits and
// a gold "0" both read at least 4.5:1 on either disc.
inline constexpr engine::Color kLeftHandDeep = Hex(0x8E2F1B);
inline constexpr engine::Color kRightHandDeep = Hex(0x1B4A7A);
inline constexpr engine::Color kLengthLabel = Hex(0xF3EBDD);
// An empty arm's count turns gold.
inline constexpr engine::Color kNoLength = Hex(0xFFD166);
inline constexpr engine::Color kStick = Hex(0xF3EBDD, 0.85f);

}  // namespace halfway::colors
