#pragma once

#include <string_view>
#include <vector>

struct SDL_Surface;
struct SDL_Color;

namespace engine {

// Draws SVG text at a size into a new surface, the tint multiplied in when
// given; null when it will not decode. Safe to call from any thread.
SDL_Surface* RasteriseSvg(std::string_view svg, int w, int h, const SDL_Color* tint);

// The surface with every pixel multiplied by the tint, as SDL's colour and
// alpha mods would do at each copy; takes the surface it is given.
SDL_Surface* Tinted(SDL_Surface* surface, SDL_Color tint);

// Every pixel fully opaque; answers false at the first one that is not.
bool FullyOpaque(SDL_Surface* surface);

struct SvgRasterJob {
    std::string_view svg;
    int w = 0;
    int h = 0;
    bool tinted = false;
    unsigned char r = 255, g = 255, b = 255, a = 255;
    SDL_Surface* out = nullptr;
};

// Runs the jobs side by side, one thread each beyond the caller's; a frame
// that meets many new images (the first, a level change) waits for the
// slowest instead of the sum.
void RasteriseInParallel(std::vector<SvgRasterJob>& jobs);

}  // namespace engine
