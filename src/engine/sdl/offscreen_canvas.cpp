/*
 * Paints draw lists into a block of memory that can be read back or saved. The constructor makes
 * an ARGB surface, a software renderer drawing into it and a painter on that renderer. Paint sends
 * a list through the painter and flushes; Pixel and SavePng then read the surface directly.
 */
#include "engine/sdl/offscreen_canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/log/log.h"
#include "engine/sdl/sdl_fonts.h"
#include "engine/sdl/sdl_painter.h"
#include "engine/sdl/sdl_text_layouter.h"

namespace engine {

// Sizes below 1 become 1, so 0 x -5 gives a 1 x 1 canvas.
OffscreenCanvas::OffscreenCanvas(int width, int height, std::filesystem::path assets, const FontFile* font)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {
    // ARGB8888: SDL's software fills and blends have fast paths for it.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_ != nullptr) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    // Also reached when the surface failed, since the renderer is then never made.
    if (renderer_ == nullptr)
        Log::Error("Offscreen canvas {0}x{1} could not be made: {2}", width_, height_, SDL_GetError());
    if (font != nullptr) {
        fonts_ = std::make_shared<SdlFonts>(*font);
        layouter_ = std::make_shared<SdlTextLayouter>(fonts_);
    } else {
        layouter_ = std::make_shared<MonospaceLayouter>();
    }
    if (renderer_ != nullptr) painter_ = std::make_unique<SdlPainter>(renderer_, std::move(assets), fonts_);
}

OffscreenCanvas::~OffscreenCanvas() {
    painter_.reset();  // its textures belong to the renderer
    // The renderer draws into the surface, so it must go first.
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

void OffscreenCanvas::Paint(const DrawList& list) {
    if (!painter_) return;
    painter_->Paint(list);
    // The renderer batches; the surface holds the picture only once flushed.
    SDL_RenderFlush(renderer_);
}

Color OffscreenCanvas::Pixel(int x, int y) const {
    if (surface_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    // Rows are `pitch` bytes apart, which may exceed width * 4. With a pitch of 40, pixel (3, 2)
    // starts at byte 2 * 40 + 3 * 4 = 92.
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    Uint32 value = 0;
    SDL_memcpy(&value, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof value);
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    Uint8 a = 0;
    SDL_GetRGBA(value, surface_->format, &r, &g, &b, &a);
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

bool OffscreenCanvas::SavePng(const std::filesystem::path& path, std::string* error) const {
    // IMG_SavePNG returns 0 on success; `error` is left untouched then.
    if (surface_ != nullptr && IMG_SavePNG(surface_, path.c_str()) == 0) return true;
    if (error != nullptr) {
        *error = surface_ == nullptr ? "the canvas could not be made"
                                     : fmt::format("could not save {0}: {1}", path.string(), SDL_GetError());
    }
    return false;
}

}  // namespace engine
