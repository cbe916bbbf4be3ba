/*
 * Lays a scene out at the canvas's size, builds its draw list and paints it. SaveScenePicture
 * wraps this in a font search, a temporary canvas and a PNG write, and stops before making the
 * canvas when no font is found.
 */
#include "engine/sdl/scene_picture.h"

#include "engine/render/scene_renderer.h"
#include "engine/scene/scene.h"
#include "engine/sdl/font_finder.h"
#include "engine/sdl/offscreen_canvas.h"
#include "engine/ui/text_label.h"

namespace engine {

void PaintScene(Scene& scene, OffscreenCanvas& canvas) {
    // Holding this pointer keeps the earlier default layouter alive until it is put back.
    const std::shared_ptr<const TextLayouter> before = TextLayouter::Default();
    TextLayouter::SetDefault(canvas.Layouter());
    PrepareScreen(scene, {static_cast<float>(canvas.Width()), static_cast<float>(canvas.Height())});
    DrawList list;
    BuildDrawList(scene, list);
    canvas.Paint(list);
    TextLayouter::SetDefault(before);
}

bool SaveScenePicture(Scene& scene, int width, int height, const std::filesystem::path& assets,
                      const std::string& fontPath, const std::filesystem::path& file, std::string& error) {
    const FontSearch font = FindFont(fontPath);
    if (!font.font) {
        error = font.error;
        return false;
    }
    OffscreenCanvas canvas(width, height, assets, &*font.font);
    PaintScene(scene, canvas);
    return canvas.SavePng(file, &error);
}

}  // namespace engine
