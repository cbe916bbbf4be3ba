#pragma once

#include <map>

#include "engine/sdl/font_finder.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// One face opened at every whole pixel size asked for, shared by the painter
// and the layouter so both measure and draw with the same TTF_Font. Keeps
// SDL_ttf started while it lives.
class SdlFonts {
public:
    static constexpr int kMinPixelSize = 1;
    static constexpr int kMaxPixelSize = 512;

    explicit SdlFonts(FontFile file);
    ~SdlFonts();
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    const FontFile& File() const { return file_; }

    // The whole size a fractional one is drawn at, clamped to what is sane.
    static int PixelSize(float size);

    // Opened on first use and kept; null (logged once) if the face will not
    // open, so text is skipped rather than the game stopped.
    TTF_Font* At(int pixelSize) const;
    TTF_Font* At(float size) const { return At(PixelSize(size)); }

private:
    FontFile file_;
    bool started_ = false;
    mutable bool failureLogged_ = false;
    mutable std::map<int, TTF_Font*> bySize_;
};

}  // namespace engine
