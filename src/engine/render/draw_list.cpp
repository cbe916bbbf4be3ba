/*
 * Gathers one frame's paint commands while reusing storage from earlier frames. Adding a draw
 * appends a command that holds a kind and an index into that kind's list, so paint order lives in
 * commands_ alone. Clear opens the frame, and also turns the stamps just gathered into the ones
 * FramesHeldStill compares against. GroupBox goes back through a run's commands to bound the
 * pixels it touches.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace engine {

void DrawList::Clear() {
    commands_.clear();
    rects_.clear();
    imageCount_ = 0;
    textCount_ = 0;
    groups_.clear();
    // Swap first, then clear: the finished frame's stamps become the previous ones and the older
    // buffer is reused. A second Clear with no stamps asked in between would reset the held
    // counts.
    previousStamps_.swap(stamps_);
    stamps_.clear();
}

std::uint32_t DrawList::FramesHeldStill(std::uint64_t id, std::uint64_t stamp) {
    const auto before =
        std::find_if(previousStamps_.begin(), previousStamps_.end(), [id](const Stamp& s) { return s.id == id; });
    // The same stamp in three successive frames gives 0, 1, 2; a new stamp, or a frame in which
    // the id was not asked about, starts again at 0.
    const std::uint32_t frames = before != previousStamps_.end() && before->stamp == stamp ? before->frames + 1 : 0;
    stamps_.push_back({id, stamp, frames});
    return frames;
}

namespace {

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h * 0xff51afd7ed558ccdull;
}

std::uint64_t Bits(float a, float b) {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return (std::uint64_t{x} << 32) | y;
}

}  // namespace

std::uint64_t DrawList::Digest(std::uint64_t seed, std::uint64_t value) { return Mix(seed, value); }

std::uint64_t DrawList::Digest(std::uint64_t seed, std::string_view image, Vec2 center, Vec2 size, float angle,
                               Color tint) {
    // std::hash need only agree within one run of the program, so digests must not be stored.
    std::uint64_t h = Mix(seed, std::hash<std::string_view>{}(image));
    h = Mix(h, Bits(center.x, center.y));
    h = Mix(h, Bits(size.x, size.y));
    h = Mix(h, Bits(angle, tint.r));
    h = Mix(h, Bits(tint.g, tint.b));
    return Mix(h, Bits(tint.a, 0.0f));
}

void DrawList::GroupBox(const DrawGroup& group, int box[4]) const {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    const auto cover = [&](Vec2 center, Vec2 size, float angle) {
        // An unturned or quarter-turned box is exact; any other turn takes its diagonal.
        const float turns = angle / 90.0f;
        // For a 40 by 20 box, 90 degrees is one turn and swaps the halves to 10 by 20. A turn of
        // -90 gives a remainder of -1, hence the test against zero.
        Vec2 half = size * 0.5f;
        if (turns != std::round(turns)) {
            half.x = half.y = 0.5f * std::hypot(size.x, size.y);
        } else if (static_cast<long>(std::round(turns)) % 2 != 0) {
            half = {half.y, half.x};
        }
        x0 = std::min(x0, center.x - half.x);
        y0 = std::min(y0, center.y - half.y);
        x1 = std::max(x1, center.x + half.x);
        y1 = std::max(y1, center.y + half.y);
    };
    for (std::uint32_t i = group.first; i < group.first + group.count; ++i) {
        const DrawCommand& c = commands_[i];
        if (c.kind == DrawCommand::Kind::Image) {
            const DrawImage& d = images_[c.index];
            cover(d.center, d.size, d.angle);
        } else if (c.kind == DrawCommand::Kind::Rect) {
            const DrawRect& d = rects_[c.index];
            cover(d.center, d.size, d.angle);
        }
    }
    // A pixel of margin for the painters' rounding.
    box[0] = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    box[1] = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    // A run well off the screen ends up with its right below its left, or bottom below top.
    box[2] = std::min(static_cast<int>(screenSize_.x), static_cast<int>(std::ceil(x1)) + 1);
    box[3] = std::min(static_cast<int>(screenSize_.y), static_cast<int>(std::ceil(y1)) + 1);
}

DrawImage& DrawList::NextImage() {
    commands_.push_back({DrawCommand::Kind::Image, static_cast<std::uint32_t>(imageCount_)});
    // A reused slot still holds an earlier frame's values, so callers must overwrite all its
    // fields.
    if (imageCount_ == images_.size()) images_.emplace_back();
    return images_[imageCount_++];
}

DrawText& DrawList::NextText() {
    commands_.push_back({DrawCommand::Kind::Text, static_cast<std::uint32_t>(textCount_)});
    if (textCount_ == texts_.size()) texts_.emplace_back();
    return texts_[textCount_++];
}

void DrawList::Add(DrawImage image) { NextImage() = std::move(image); }

void DrawList::Add(DrawRect rect) {
    commands_.push_back({DrawCommand::Kind::Rect, static_cast<std::uint32_t>(rects_.size())});
    rects_.push_back(rect);
}

void DrawList::Add(DrawText text) { NextText() = std::move(text); }

void DrawList::AddImage(std::string_view image, Vec2 center, Vec2 size, float angle, Color tint) {
    DrawImage& slot = NextImage();
    slot.image.assign(image);
    slot.center = center;
    slot.size = size;
    slot.angle = angle;
    slot.tint = tint;
}

void DrawList::AddText(std::string_view utf8, Vec2 topLeft, float pixelSize, Color color) {
    DrawText& slot = NextText();
    slot.utf8.assign(utf8);
    slot.topLeft = topLeft;
    slot.pixelSize = pixelSize;
    slot.color = color;
}

}  // namespace engine
