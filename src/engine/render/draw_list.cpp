#include "engine/render/draw_list.h"

namespace engine {

void DrawList::Clear() {
    commands_.clear();
    images_.clear();
    rects_.clear();
    texts_.clear();
}

void DrawList::Add(DrawImage image) {
    commands_.push_back({DrawCommand::Kind::Image, static_cast<std::uint32_t>(images_.size())});
    images_.push_back(std::move(image));
}

void DrawList::Add(DrawRect rect) {
    commands_.push_back({DrawCommand::Kind::Rect, static_cast<std::uint32_t>(rects_.size())});
    rects_.push_back(rect);
}

void DrawList::Add(DrawText text) {
    commands_.push_back({DrawCommand::Kind::Text, static_cast<std::uint32_t>(texts_.size())});
    texts_.push_back(std::move(text));
}

}  // namespace engine
