#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/sdl/sdl_fonts.h"
#include "engine/sdl/svg_raster.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Color;

namespace engine {

// Paints draw lists with an SDL renderer it does not own. Images are found
// below the assets folder as .svg (rasterised at the size drawn) or .png;
// text is drawn with the shared fonts, or skipped when there are none.
//
// What it loads is cached per frame painted and dropped once unused for
// kEvictAfterFrames, so a scene change does not keep old textures forever.
// An SVG first drawn at a size and tint is shown from its size bucket,
// stretched and tinted as it is copied; once it is drawn the same way two
// frames running it gets a raster of exactly that size with the tint baked
// in, which the software renderer copies several times faster.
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

    // Whether a group of the list (the board's still layers) is painted once
    // into a picture of its own and copied from then on: on by default with
    // SDL's software renderer, where every draw costs its pixels, off with
    // a GPU, which draws the tiles for next to nothing. Off paints every
    // command every frame.
    void SetKeepsGroups(bool keep) { keepGroups_ = keep; }
    bool KeepsGroups() const { return keepGroups_; }
    // Group pictures held now, and how many were painted so far.
    std::size_t GroupPictureCount() const { return groups_.size(); }
    std::uint64_t GroupPicturesPainted() const { return groupsPainted_; }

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
    enum class KeyKind : std::uint8_t { Bucket, Exact, Text, Solid };
    // What a texture was made from; looked up by view, so a hit allocates nothing.
    struct KeyView {
        KeyKind kind;
        int w;
        int h;
        std::uint32_t color;  // exact: the baked tint, text: the colour, as 0xRRGGBBAA
        std::string_view name;
    };
    struct Key {
        KeyKind kind;
        int w;
        int h;
        std::uint32_t color;
        std::string name;
        operator KeyView() const { return {kind, w, h, color, name}; }
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(const KeyView& k) const;
        std::size_t operator()(const Key& k) const { return (*this)(KeyView(k)); }
    };
    struct KeyEqual {
        using is_transparent = void;
        bool operator()(const KeyView& a, const KeyView& b) const {
            return a.kind == b.kind && a.w == b.w && a.h == b.h && a.color == b.color && a.name == b.name;
        }
    };
    struct SourceHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    struct GroupPicture {
        std::uint64_t id = 0;
        std::uint64_t stamp = 0;
        int box[4] = {};
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
    };

    void DrawAt(const DrawList& list, const DrawCommand& command);
    // Copies the group's picture, painting it first when it has none; false
    // when the group is to be painted command by command.
    bool PaintGroup(const DrawList& list, const DrawGroup& group);
    GroupPicture* MakeGroupPicture(const DrawList& list, const DrawGroup& group, const int box[4]);
    void DropGroupPicture(std::size_t index);
    void Draw(const DrawImage& image);
    void Draw(const DrawRect& rect);
    void Draw(const DrawText& text);

    Source& SourceOf(const std::string& image);
    struct ImageRaster {
        SDL_Texture* texture = nullptr;
        bool tinted = false;  // the tint is in its pixels already
    };
    ImageRaster ImageTexture(const DrawImage& image);
    // Null tint: left as drawn.
    SDL_Texture* Rasterise(Source& source, int w, int h, const SDL_Color* tint = nullptr);
    SDL_Texture* TextTexture(const DrawText& text);
    const CachedTexture* Find(const KeyView& key);
    // True once a key is asked for in two frames running.
    bool HeldStill(const KeyView& key);
    SDL_Texture* SolidTexture(int w, int h, const SDL_Color& color);
    SDL_Texture* Keep(const KeyView& key, SDL_Texture* texture);
    bool OffScreen(Vec2 center, Vec2 size) const;
    // Makes this frame's new SVG rasters side by side before drawing starts.
    void PrepareRasters(const DrawList& list);
    void EvictUnused();

    SDL_Renderer* renderer_;
    std::filesystem::path assets_;
    std::shared_ptr<const SdlFonts> fonts_;
    std::uint64_t frame_ = 0;
    bool textSkipLogged_ = false;
    int screenW_ = 0;
    int screenH_ = 0;
    std::unordered_map<std::string, Source, SourceHash, std::equal_to<>> sources_;
    std::unordered_map<Key, CachedTexture, KeyHash, KeyEqual> textures_;
    // Exact sizes asked for, with the frame last asked, until they hold still.
    std::unordered_map<Key, std::uint64_t, KeyHash, KeyEqual> asked_;
    std::vector<SvgRasterJob> prepared_;  // surfaces made ahead for this frame's draws
    bool keepGroups_ = false;
    std::vector<GroupPicture> groups_;
    std::uint64_t groupsPainted_ = 0;
    // While a group's picture is painted: its top-left on screen, and exact
    // rasters only, as a still frame would have.
    Vec2 offset_{};
    bool painting_ = false;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace engine
