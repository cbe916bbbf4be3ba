#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/render/draw_list.h"
#include "engine/sdl/font_finder.h"
#include "engine/ui/text_label.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

class SdlFonts;
class SdlPainter;

// Paints draw lists into memory with SDL's software renderer: no window, no
// display, no SDL_Init. For tests, screenshots and tools.
class OffscreenCanvas {
public:
    // Without a font, text commands draw nothing and Layouter() is the
    // monospace one.
    OffscreenCanvas(int width, int height, std::filesystem::path assets, const FontFile* font);
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }

    void Paint(const DrawList& list);

    // Top-left origin, y down, like the list; outside the canvas reads clear.
    Color Pixel(int x, int y) const;
    bool SavePng(const std::filesystem::path& path, std::string* error) const;

    // Install with TextLayouter::SetDefault while building a list for this
    // canvas, so text is laid out with the font it is painted with.
    std::shared_ptr<const TextLayouter> Layouter() const { return layouter_; }
    SdlPainter& Painter() { return *painter_; }

private:
    int width_;
    int height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::shared_ptr<const SdlFonts> fonts_;
    std::shared_ptr<const TextLayouter> layouter_;
    std::unique_ptr<SdlPainter> painter_;
};

}  // namespace engine
