#include "engine/sdl/sdl_painter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/log/log.h"

namespace engine {

namespace {

// Sweeping every frame would cost a pass over the cache for nothing.
constexpr std::uint64_t kSweepEveryFrames = 60;
constexpr int kSmallestBucket = 8;
constexpr int kLargestBucket = 4096;

Uint8 ToByte(float channel) { return static_cast<Uint8>(std::clamp(std::lround(channel * 255.0f), 0l, 255l)); }

SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

SDL_Texture* ToTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
    if (surface == nullptr) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (texture == nullptr) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, std::filesystem::path assets, std::shared_ptr<const SdlFonts> fonts)
    : renderer_(renderer), assets_(std::move(assets)), fonts_(std::move(fonts)) {
    // Loads the PNG codec up front; SDL_image's init does not count callers,
    // so it is never undone here.
    IMG_Init(IMG_INIT_PNG);
}

SdlPainter::~SdlPainter() {
    for (auto& [key, cached] : textures_) {
        if (cached.texture != nullptr) SDL_DestroyTexture(cached.texture);
    }
}

int SdlPainter::SizeBucket(float pixels) {
    if (!(pixels > kSmallestBucket)) return kSmallestBucket;
    const float steps = std::ceil(std::log2(std::min(pixels, float{kLargestBucket})) * 4.0f);
    return std::clamp(static_cast<int>(std::ceil(std::exp2(steps / 4.0f))), kSmallestBucket, kLargestBucket);
}

void SdlPainter::Paint(const DrawList& list) {
    ++frame_;
    const SDL_Color clear = ToSdl(list.ClearColor());
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
    for (const DrawCommand& command : list.Commands()) {
        switch (command.kind) {
            case DrawCommand::Kind::Image:
                Draw(list.Image(command));
                break;
            case DrawCommand::Kind::Rect:
                Draw(list.Rectangle(command));
                break;
            case DrawCommand::Kind::Text:
                Draw(list.Text(command));
                break;
        }
    }
    if (frame_ % kSweepEveryFrames == 0) EvictUnused();
}

void SdlPainter::Draw(const DrawImage& image) {
    if (!(image.size.x > 0.0f && image.size.y > 0.0f)) return;
    SDL_Texture* texture = ImageTexture(image.image, image.size.x, image.size.y);
    if (texture == nullptr) return;
    const SDL_Color tint = ToSdl(image.tint);
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    const SDL_FRect target{image.center.x - image.size.x * 0.5f, image.center.y - image.size.y * 0.5f, image.size.x,
                           image.size.y};
    // SDL turns clockwise on screen; the list's angles turn the other way.
    SDL_RenderCopyExF(renderer_, texture, nullptr, &target, -static_cast<double>(image.angle), nullptr, SDL_FLIP_NONE);
}

void SdlPainter::Draw(const DrawRect& rect) {
    const float radians = rect.angle * std::numbers::pi_v<float> / 180.0f;
    const float cos = std::cos(radians);
    const float sin = std::sin(radians);
    const float hx = rect.size.x * 0.5f;
    const float hy = rect.size.y * 0.5f;
    const SDL_Color color = ToSdl(rect.color);
    const float corners[4][2] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        // Counter-clockwise on a screen whose y grows downwards.
        const float dx = corners[i][0];
        const float dy = corners[i][1];
        vertices[i].position = {rect.center.x + dx * cos + dy * sin, rect.center.y - dx * sin + dy * cos};
        vertices[i].color = color;
        vertices[i].tex_coord = {0.0f, 0.0f};
    }
    const int indices[6] = {0, 1, 2, 2, 3, 0};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, nullptr, vertices, 4, indices, 6);
}

void SdlPainter::Draw(const DrawText& text) {
    if (text.utf8.empty()) return;
    SDL_Texture* texture = TextTexture(text);
    if (texture == nullptr) return;
    SDL_SetTextureAlphaMod(texture, ToByte(text.color.a));
    int w = 0;
    int h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    // Whole pixels: text is drawn at its own size, and a fractional offset
    // would only blur it.
    const SDL_FRect target{std::round(text.topLeft.x), std::round(text.topLeft.y), static_cast<float>(w),
                           static_cast<float>(h)};
    SDL_RenderCopyF(renderer_, texture, nullptr, &target);
}

SdlPainter::Source& SdlPainter::SourceOf(const std::string& image) {
    if (const auto it = sources_.find(image); it != sources_.end()) return it->second;
    Source source;
    const std::filesystem::path svg = assets_ / (image + ".svg");
    const std::filesystem::path png = assets_ / (image + ".png");
    std::error_code ec;
    if (std::filesystem::is_regular_file(svg, ec)) {
        source.path = svg;
        std::optional<std::string> bytes = ReadFile(svg);
        if (!bytes) {
            Log::Error("Image {0} could not be read; check that the file is readable.", svg.string());
        } else if (bytes->find("<svg") == std::string::npos) {
            // Caught here because SDL_image leaks what it parsed from such files.
            Log::Error("Image {0} is not an SVG document (it has no <svg> element); replace it with a valid SVG file.",
                       svg.string());
        } else {
            source.kind = SourceKind::Svg;
            source.svg = std::move(*bytes);
        }
    } else if (std::filesystem::is_regular_file(png, ec)) {
        source.kind = SourceKind::Png;
        source.path = png;
    } else {
        Log::Error("Image {0} not found: neither {1} nor {2} exists; add one of them to the assets folder.", image,
                   svg.string(), png.string());
    }
    return sources_.emplace(image, std::move(source)).first->second;
}

SDL_Texture* SdlPainter::ImageTexture(const std::string& image, float width, float height) {
    Source& source = SourceOf(image);
    if (source.kind == SourceKind::Broken) return nullptr;
    // A PNG has one size; an SVG is drawn afresh for each bucket.
    const int w = source.kind == SourceKind::Svg ? SizeBucket(width) : 0;
    const int h = source.kind == SourceKind::Svg ? SizeBucket(height) : 0;
    std::string key = fmt::format("image {0}x{1} {2}", w, h, image);
    if (const auto it = textures_.find(key); it != textures_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    SDL_Surface* surface = nullptr;
    if (source.kind == SourceKind::Svg) {
        SDL_RWops* bytes = SDL_RWFromConstMem(source.svg.data(), static_cast<int>(source.svg.size()));
        if (bytes != nullptr) {
            surface = IMG_LoadSizedSVG_RW(bytes, w, h);
            SDL_RWclose(bytes);
        }
    } else {
        surface = IMG_Load(source.path.c_str());
    }
    const bool loaded = surface != nullptr;
    SDL_Texture* texture = ToTexture(renderer_, surface);
    if (texture == nullptr) {
        // Never retried: one line in the log, and nothing drawn from now on.
        Log::Error("Image {0} could not be {1}: {2}; replace it with a valid {3} file.", source.path.string(),
                   loaded ? "turned into a texture" : "decoded", SDL_GetError(),
                   source.kind == SourceKind::Svg ? "SVG" : "PNG");
        source.kind = SourceKind::Broken;
        source.svg.clear();
        return nullptr;
    }
    return Keep(std::move(key), texture);
}

SDL_Texture* SdlPainter::TextTexture(const DrawText& text) {
    const int size = SdlFonts::PixelSize(text.pixelSize);
    const SDL_Color color = ToSdl(text.color);
    // Alpha is applied when drawing, so a fading label keeps one texture.
    std::string key = fmt::format("text {0} {1:02X}{2:02X}{3:02X} {4}", size, color.r, color.g, color.b, text.utf8);
    if (const auto it = textures_.find(key); it != textures_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    TTF_Font* font = fonts_ ? fonts_->At(size) : nullptr;
    if (font == nullptr) {
        if (!textSkipLogged_) Log::Error("No font to draw text with; text is left out. Pass --font FILE.");
        textSkipLogged_ = true;
        return nullptr;
    }
    SDL_Texture* texture = ToTexture(
        renderer_, TTF_RenderUTF8_Blended(font, text.utf8.c_str(), SDL_Color{color.r, color.g, color.b, 255}));
    // A failed run is kept as null too, so it is not shaped again each frame.
    return Keep(std::move(key), texture);
}

SDL_Texture* SdlPainter::Keep(std::string key, SDL_Texture* texture) {
    textures_.emplace(std::move(key), CachedTexture{texture, frame_});
    return texture;
}

void SdlPainter::EvictUnused() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
            if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
