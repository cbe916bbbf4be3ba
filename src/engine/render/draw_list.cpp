#include "engine/render/draw_list.h"

namespace engine {

void DrawList::Clear() {
    commands_.clear();
    rects_.clear();
    imageCount_ = 0;
    textCount_ = 0;
}

DrawImage& DrawList::NextImage() {
    commands_.push_back({DrawCommand::Kind::Image, static_cast<std::uint32_t>(imageCount_)});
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
