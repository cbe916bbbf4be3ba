// The frame as it was painted before the board was kept as a picture: every
// tile drawn every frame, over a full-screen rectangle of the background and
// its 3% tint. The benches paint the same list this way, in the same
// iterations, for their ratios.
#pragma once

#include <filesystem>

#include "engine/render/draw_list.h"
#include "engine/sdl/offscreen_canvas.h"
#include "engine/sdl/sdl_painter.h"

namespace bench {

struct OldPaint {
    engine::OffscreenCanvas canvas;
    engine::DrawList list;

    OldPaint(int width, int height, const std::filesystem::path& assets, const engine::FontFile* font)
        : canvas(width, height, assets, font) {
        canvas.Painter().SetKeepsGroups(false);
    }
    void Paint(const engine::DrawList& from) {
        list.Clear();
        list.SetClearColor(from.ClearColor());
        list.SetScreenSize(from.ScreenSize());
        const engine::Vec2 size{static_cast<float>(canvas.Width()), static_cast<float>(canvas.Height())};
        list.Add(engine::DrawRect{size * 0.5f, size, 0.0f, from.ClearColor()});
        list.Add(engine::DrawRect{size * 0.5f, size, 0.0f, engine::Color{1.0f, 0.82f, 0.4f, 0.03f}});
        for (const engine::DrawCommand& c : from.Commands()) {
            switch (c.kind) {
                case engine::DrawCommand::Kind::Image:
                    list.Add(from.Image(c));
                    break;
                case engine::DrawCommand::Kind::Rect:
                    list.Add(from.Rectangle(c));
                    break;
                case engine::DrawCommand::Kind::Text:
                    list.Add(from.Text(c));
                    break;
            }
        }
        canvas.Paint(list);
    }
};

}  // namespace bench
