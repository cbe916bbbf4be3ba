/*
 * Shared helpers for tests that paint to an offscreen canvas: they locate fixtures and a font,
 * compare colours and measure what was drawn.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "engine/math/color.h"
#include "engine/sdl/font_finder.h"
#include "engine/sdl/offscreen_canvas.h"

namespace test {

inline const std::filesystem::path kAssets = HALFWAY_SOURCE_DIR "/tests/fixtures/assets";

// The machine's Chinese-capable font, looked up once; null when there is none.
inline const engine::FontFile* SystemFont() {
    // The static result lives until the program ends, so the pointer handed out stays valid
    // between tests.
    static const engine::FontSearch search = engine::FindFont("");
    return search.font ? &*search.font : nullptr;
}

inline float Brightness(engine::Color c) { return (c.r + c.g + c.b) / 3.0f; }

// Compares red, green and blue only; alpha is ignored.
inline bool Near(engine::Color a, engine::Color b, float tolerance = 0.04f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Pixel columns and rows with ink of some kind, as a box; empty when none.
struct InkBox {
    int left = 0;
    int top = 0;
    int right = -1;  // inclusive
    int bottom = -1;
    int pixels = 0;

    bool Empty() const { return pixels == 0; }
};

inline InkBox FindInk(const engine::OffscreenCanvas& canvas, const std::function<bool(engine::Color)>& isInk) {
    InkBox box;
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            if (!isInk(canvas.Pixel(x, y))) continue;
            // The first ink pixel seeds all four edges, as the empty box's zeros would pull left
            // and top to 0. A single pixel at (5, 3) gives left = right = 5, top = bottom = 3 and
            // pixels = 1.
            if (box.pixels == 0) box = {x, y, x, y, 0};
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
            ++box.pixels;
        }
    }
    return box;
}

}  // namespace test
