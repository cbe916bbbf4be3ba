#pragma once

#include <filesystem>
#include <string>

namespace engine {

class OffscreenCanvas;
class Scene;

// Paints the scene as it stands, between frames, onto the canvas: the
// canvas's own font lays the text out, the screen is the canvas's size.
void PaintScene(Scene& scene, OffscreenCanvas& canvas);

// The same into a PNG file of `width` x `height`; false with `error` set when
// the font or the file fails.
bool SaveScenePicture(Scene& scene, int width, int height, const std::filesystem::path& assets,
                      const std::string& fontPath, const std::filesystem::path& file, std::string& error);

}  // namespace engine
