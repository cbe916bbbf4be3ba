#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/draw_list.h"
#include "engine/sdl/sdl_fonts.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// Paints draw lists with an SDL renderer it does not own. Images are found
// below the assets folder as .svg (rasterised at the size drawn) or .png;
// text is drawn with the shared fonts, or skipped when there are none.
//
// What it loads is cached per frame painted and dropped once unused for
// kEvictAfterFrames, so a scene change does not keep old textures forever.
class SdlPainter : public DrawListPainter {
public:
    static constexpr std::uint64_t kEvictAfterFrames = 300;

    SdlPainter(SDL_Renderer* renderer, std::filesystem::path assets, std::shared_ptr<const SdlFonts> fonts);
    ~SdlPainter() override;
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    void Paint(const DrawList& list) override;

    // Raster size an SVG drawn this big is made at: rounded up to steps of a
    // quarter octave, so a window being resized reuses a few rasters.
    static int SizeBucket(float pixels);

    // Textures held now, for tests of the cache.
    std::size_t CachedTextureCount() const { return textures_.size(); }

private:
    enum class SourceKind : std::uint8_t { Svg, Png, Broken };
    struct Source {
        SourceKind kind = SourceKind::Broken;
        std::filesystem::path path;
        std::string svg;  // file bytes, kept to rasterise at new sizes
    };
    struct CachedTexture {
        SDL_Texture* texture = nullptr;  // null: tried and failed
        std::uint64_t lastUsed = 0;
    };

    void Draw(const DrawImage& image);
    void Draw(const DrawRect& rect);
    void Draw(const DrawText& text);

    Source& SourceOf(const std::string& image);
    SDL_Texture* ImageTexture(const std::string& image, float width, float height);
    SDL_Texture* TextTexture(const DrawText& text);
    SDL_Texture* Keep(std::string key, SDL_Texture* texture);
    void EvictUnused();

    SDL_Renderer* renderer_;
    std::filesystem::path assets_;
    std::shared_ptr<const SdlFonts> fonts_;
    std::uint64_t frame_ = 0;
    bool textSkipLogged_ = false;
    std::unordered_map<std::string, Source> sources_;
    std::unordered_map<std::string, CachedTexture> textures_;
};

}  // namespace engine
