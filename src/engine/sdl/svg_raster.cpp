/*
 * Turns SVG text into SDL surfaces, singly or as a batch of jobs. A batch runs the single-image
 * routine for each job, and that routine sends its surface through the tint step when a tint is
 * given. Each job writes only its own result, and the caller has to free the surfaces it gets
 * back.
 */
#include "engine/sdl/svg_raster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <future>

namespace engine {

// The input is freed even when the conversion fails, so use only the returned pointer, which may
// be null.
SDL_Surface* Tinted(SDL_Surface* surface, SDL_Color tint) {
    SDL_Surface* out = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (out == nullptr || SDL_LockSurface(out) != 0) return out;
    // Multiplies one channel with rounding: 200 by 128 gives (25600 + 127) / 255 = 100, and a
    // factor of 255 changes nothing.
    const auto mod = [](Uint32 value, int shift, Uint8 by) {
        return ((((value >> shift) & 0xFFu) * by + 127u) / 255u) << shift;
    };
    for (int y = 0; y < out->h; ++y) {
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + static_cast<std::ptrdiff_t>(y) * out->pitch);
        for (int x = 0; x < out->w; ++x) {
            const Uint32 p = row[x];
            row[x] = mod(p, 24, tint.a) | mod(p, 16, tint.r) | mod(p, 8, tint.g) | mod(p, 0, tint.b);
        }
    }
    SDL_UnlockSurface(out);
    return out;
}

bool FullyOpaque(SDL_Surface* surface) {
    const Uint32 alpha = surface->format->Amask;
    // The scan reads whole 32-bit pixels with an alpha mask. Other formats and a failed lock
    // answer false, so false does not prove that a pixel is transparent.
    if (alpha == 0 || surface->format->BytesPerPixel != 4 || SDL_LockSurface(surface) != 0) return false;
    bool opaque = true;
    for (int y = 0; y < surface->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w && opaque; ++x) opaque = (row[x] & alpha) == alpha;
    }
    SDL_UnlockSurface(surface);
    return opaque;
}

SDL_Surface* RasteriseSvg(std::string_view svg, int w, int h, const SDL_Color* tint) {
    SDL_RWops* bytes = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (bytes == nullptr) return nullptr;
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(bytes, w, h);
    SDL_RWclose(bytes);
    if (surface != nullptr && tint != nullptr) surface = Tinted(surface, *tint);
    return surface;
}

void RasteriseInParallel(std::vector<SvgRasterJob>& jobs) {
    const auto run = [](SvgRasterJob& job) {
        const SDL_Color tint{job.r, job.g, job.b, job.a};
        job.out = RasteriseSvg(job.svg, job.w, job.h, job.tinted ? &tint : nullptr);
    };
    std::vector<std::future<void>> others;
    // Job 0 is left for the calling thread, so 4 jobs start 3 threads. They hold references into
    // the vector, which must not be resized before the waits below end.
    for (std::size_t i = 1; i < jobs.size(); ++i)
        others.push_back(std::async(std::launch::async, run, std::ref(jobs[i])));
    if (!jobs.empty()) run(jobs.front());
    for (auto& f : others) f.get();
}

}  // namespace engine
