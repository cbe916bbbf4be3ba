#include "engine/sdl/sdl_fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/log/log.h"

namespace engine {

SdlFonts::SdlFonts(FontFile file) : file_(std::move(file)) {
    // TTF_Init counts its callers, so every owner may start and stop it.
    started_ = TTF_Init() == 0;
    if (!started_) Log::Error("SDL_ttf could not start: {0}; text will not be drawn.", TTF_GetError());
}

SdlFonts::~SdlFonts() {
    for (auto& [size, font] : bySize_) {
        if (font != nullptr) TTF_CloseFont(font);
    }
    if (started_) TTF_Quit();
}

int SdlFonts::PixelSize(float size) {
    if (!std::isfinite(size)) return kMinPixelSize;
    return std::clamp(static_cast<int>(std::lround(std::clamp(size, 0.0f, 1e6f))), kMinPixelSize, kMaxPixelSize);
}

TTF_Font* SdlFonts::At(int pixelSize) const {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    if (const auto it = bySize_.find(pixelSize); it != bySize_.end()) return it->second;
    TTF_Font* font = nullptr;
    if (started_) {
        // SDL_ttf works at 72 dpi, where points are pixels.
        font = TTF_OpenFontIndex(file_.path.c_str(), pixelSize, file_.faceIndex);
        if (font == nullptr && !failureLogged_) {
            Log::Error("Font file {0} (face {1}) could not be opened: {2}; pass --font with a working font file.",
                       file_.path.string(), file_.faceIndex, TTF_GetError());
            failureLogged_ = true;
        }
    }
    if (font != nullptr) {
        // Script is left for HarfBuzz to guess per run, since one line may
        // mix Latin and Han; the direction is always left to right.
        TTF_SetFontDirection(font, TTF_DIRECTION_LTR);
        TTF_SetFontKerning(font, 1);
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    }
    bySize_.emplace(pixelSize, font);
    return font;
}

}  // namespace engine
