/*
 * Turns a draw list into SDL calls, one frame at a time. Paint clears the target, has
 * PrepareRasters make new SVG surfaces, then walks the commands in order, copying a stored picture
 * for a group where it can and sending the rest through DrawAt to the Draw overloads. Those look
 * textures up with Find, which stamps them with frame_, or make them and Keep them on a miss. The
 * frame counter drives both eviction and the two-frame test in HeldStill, so it goes up first.
 * PrepareRasters predicts the keys ImageTexture will ask for, so the two must change together.
 */
#include "engine/sdl/sdl_painter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/log/log.h"
#include "engine/sdl/svg_raster.h"

namespace engine {

namespace {

// Sweeping every frame would cost a pass over the cache for nothing.
constexpr std::uint64_t kSweepEveryFrames = 60;
constexpr int kSmallestBucket = 8;
constexpr int kLargestBucket = 4096;
// In pixels, so 16384: a see-through 200 by 100 fill (20000) goes through SolidTexture, a 100 by
// 100 one (10000) does not.
constexpr int kSolidTextureArea = 128 * 128;

// Rounds to the nearest byte and clamps, so 0.5 becomes 128 and a channel above 1 stays at 255
// instead of wrapping.
Uint8 ToByte(float channel) { return static_cast<Uint8>(std::clamp(std::lround(channel * 255.0f), 0l, 255l)); }

SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// An unopenable file gives nullopt, while an empty one gives an empty string; SourceOf reports the
// two differently.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Channels are widened before the shift because a byte would be promoted to a signed int, which a
// red of 128 or more would overflow at 24 bits. Red 255, green 128, blue 0, alpha 255 packs to
// 0xFF8000FF.
std::uint32_t Packed(SDL_Color c) {
    return (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) | c.a;
}

// Marks textures with no see-through pixel, which may be copied unblended.
char kOpaqueTag;

// Takes over the surface and frees it even when no texture comes of it, so callers must not touch
// it afterwards. A null surface passes through as a null texture, which lets callers hand over a
// failed decode unchecked. Opacity has to be read before the free.
SDL_Texture* ToTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
    if (surface == nullptr) return nullptr;
    const bool opaque = FullyOpaque(surface);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (texture == nullptr) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    if (opaque) SDL_SetTextureUserData(texture, &kOpaqueTag);
    return texture;
}

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, std::filesystem::path assets, std::shared_ptr<const SdlFonts> fonts)
    : renderer_(renderer), assets_(std::move(assets)), fonts_(std::move(fonts)) {
    // Loads the PNG codec up front; SDL_image's init does not count callers,
    // so it is never undone here.
    IMG_Init(IMG_INIT_PNG);
    SDL_RendererInfo info{};
    if (renderer_ != nullptr && SDL_GetRendererInfo(renderer_, &info) == 0) {
        // Both flags are needed: keeping pictures pays off with the software renderer, and
        // painting them takes render target support.
        keepGroups_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    }
}

// The textures belong to the renderer's context, so the painter has to be destroyed before the
// renderer is.
SdlPainter::~SdlPainter() {
    for (SvgRasterJob& job : prepared_) SDL_FreeSurface(job.out);
    for (GroupPicture& g : groups_) SDL_DestroyTexture(g.texture);
    for (auto& [key, cached] : textures_) {
        if (cached.texture != nullptr) SDL_DestroyTexture(cached.texture);
    }
}

int SdlPainter::SizeBucket(float pixels) {
    // Written as a negated comparison so that NaN also lands in the smallest bucket instead of
    // reaching the logarithm.
    if (!(pixels > kSmallestBucket)) return kSmallestBucket;
    // For 100 pixels, log2 is about 6.64, times 4 is 26.6, rounded up to 27 steps; two to the
    // power 27/4 is about 107.6, so the raster is 108 wide. Rounding up means the raster is shrunk
    // rather than enlarged when drawn, up to the largest bucket.
    const float steps = std::ceil(std::log2(std::min(pixels, float{kLargestBucket})) * 4.0f);
    return std::clamp(static_cast<int>(std::ceil(std::exp2(steps / 4.0f))), kSmallestBucket, kLargestBucket);
}

// Key hashes through this same function by way of its view, which is what lets a lookup by KeyView
// find an entry stored under a Key. A field added to the keys belongs in KeyEqual too, or
// different textures would be taken for one.
std::size_t SdlPainter::KeyHash::operator()(const KeyView& k) const {
    std::size_t h = std::hash<std::string_view>{}(k.name);
    for (const std::size_t part : {static_cast<std::size_t>(k.kind), static_cast<std::size_t>(k.w),
                                   static_cast<std::size_t>(k.h), static_cast<std::size_t>(k.color)}) {
        h ^= part + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    }
    return h;
}

void SdlPainter::Paint(const DrawList& list) {
    ++frame_;
    // A failed query leaves the size at zero, which OffScreen takes as unknown and then culls
    // nothing.
    if (SDL_GetRendererOutputSize(renderer_, &screenW_, &screenH_) != 0) screenW_ = screenH_ = 0;
    const SDL_Color clear = ToSdl(list.ClearColor());
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
    // Must follow the frame count and the screen size, as it uses both to foresee what will be
    // drawn.
    PrepareRasters(list);
    const auto& commands = list.Commands();
    const auto& groups = list.Groups();
    std::size_t nextGroup = 0;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        // One forward index is enough because groups are expected in order of their first command.
        if (nextGroup < groups.size() && groups[nextGroup].first == i) {
            const DrawGroup& group = groups[nextGroup++];
            if (PaintGroup(list, group)) {
                // The loop's own increment adds the last step: a group of 5 starting at 10 moves i
                // to 14, and the next command is 15. When PaintGroup returns false, the group's
                // commands are drawn one by one from here instead.
                i += group.count - 1;
                continue;
            }
        }
        DrawAt(list, commands[i]);
    }
    for (SvgRasterJob& job : prepared_) SDL_FreeSurface(job.out);  // a draw that never came
    prepared_.clear();
    if (frame_ % kSweepEveryFrames == 0) EvictUnused();
}

void SdlPainter::DrawAt(const DrawList& list, const DrawCommand& command) {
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

// A picture is reused when id, stamp and box all match, so a new stamp or a moved box leads to a
// fresh one. The box holds left, top, right and bottom; an empty box is refused because no texture
// can be made for it.
bool SdlPainter::PaintGroup(const DrawList& list, const DrawGroup& group) {
    if (!keepGroups_ || group.count == 0) return false;
    int box[4];
    list.GroupBox(group, box);
    if (box[2] <= box[0] || box[3] <= box[1]) return false;
    GroupPicture* picture = nullptr;
    for (GroupPicture& g : groups_) {
        if (g.id == group.id && g.stamp == group.stamp && std::equal(box, box + 4, g.box)) picture = &g;
    }
    if (picture == nullptr) picture = MakeGroupPicture(list, group, box);
    if (picture == nullptr) return false;
    // The pointer leads into groups_, so it is good only until a picture is added or dropped.
    picture->lastUsed = frame_;
    const SDL_Rect target{box[0], box[1], box[2] - box[0], box[3] - box[1]};
    SDL_RenderCopy(renderer_, picture->texture, nullptr, &target);
    return true;
}

// Painted into a see-through texture, SDL's blending leaves each pixel's
// colour multiplied by its alpha; dividing it back out makes a copy of the
// picture blend as the draws themselves would have. Where the picture is
// opaque (the floor under everything) it is exact, and copied unblended.
SdlPainter::GroupPicture* SdlPainter::MakeGroupPicture(const DrawList& list, const DrawGroup& group, const int box[4]) {
    const int w = box[2] - box[0];
    const int h = box[3] - box[1];
    // Two pictures an id at most: a board with and without its moving layer.
    std::size_t kept = 0;
    std::size_t oldest = groups_.size();
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        if (groups_[i].id != group.id) continue;
        ++kept;
        // Finds the least recently used picture of this id; oldest equal to the vector's size
        // means none was found yet.
        if (oldest == groups_.size() || groups_[i].lastUsed < groups_[oldest].lastUsed) oldest = i;
    }
    if (kept >= 2) DropGroupPicture(oldest);
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (texture == nullptr) return nullptr;
    SDL_Texture* before = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, texture) != 0) {
        SDL_DestroyTexture(texture);
        // PrepareRasters skipped this group's images while the flag was still set, so the fallback
        // to single draws makes their rasters on demand in ImageTexture.
        keepGroups_ = false;  // never again: the renderer cannot paint into textures
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // Starts from transparent black, so pixels that no command touches end with alpha 0 and let
    // the screen show through.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    const int screenW = screenW_;
    const int screenH = screenH_;
    // For the time of the group, OffScreen has to test against the picture's size, and offset_
    // moves screen positions so the box's top-left falls on pixel 0,0. All of this state is put
    // back after the loop, before any later command is drawn.
    screenW_ = w;
    screenH_ = h;
    offset_ = {static_cast<float>(box[0]), static_cast<float>(box[1])};
    painting_ = true;
    const auto& commands = list.Commands();
    for (std::uint32_t i = group.first; i < group.first + group.count; ++i) DrawAt(list, commands[i]);
    painting_ = false;
    offset_ = {};
    screenW_ = screenW;
    screenH_ = screenH;
    pixels_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // Reads from the current render target, so it has to happen before the previous target is
    // restored.
    const bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels_.data(), w * 4) == 0;
    SDL_SetRenderTarget(renderer_, before);
    if (!read) {
        SDL_DestroyTexture(texture);
        keepGroups_ = false;
        return nullptr;
    }
    bool opaque = true;
    for (std::uint32_t& p : pixels_) {
        const std::uint32_t a = p >> 24;
        if (a == 255) continue;
        opaque = false;
        if (a == 0) {
            p = 0;
            continue;
        }
        // Division rounded to nearest. A channel of 200 drawn at alpha 128 is stored as 100, and
        // (100 * 255 + 64) / 128 gives back 199. The cap holds a channel that rounding left above
        // its alpha: 129 at alpha 128 would otherwise give 257 and spill into the next channel.
        const auto undo = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
        p = (a << 24) | (undo((p >> 16) & 0xFF) << 16) | (undo((p >> 8) & 0xFF) << 8) | undo(p & 0xFF);
    }
    SDL_UpdateTexture(texture, nullptr, pixels_.data(), w * 4);
    SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    ++groupsPainted_;
    GroupPicture& made = groups_.emplace_back();
    made.id = group.id;
    made.stamp = group.stamp;
    std::copy(box, box + 4, made.box);
    made.texture = texture;
    made.lastUsed = frame_;
    return &made;
}

// Later pictures move down one place, so indices and pointers taken before the call no longer
// hold.
void SdlPainter::DropGroupPicture(std::size_t index) {
    SDL_DestroyTexture(groups_[index].texture);
    groups_.erase(groups_.begin() + static_cast<std::ptrdiff_t>(index));
}

void SdlPainter::PrepareRasters(const DrawList& list) {
    prepared_.clear();
    const auto& commands = list.Commands();
    const auto& groups = list.Groups();
    std::size_t nextGroup = 0;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        // A group is copied from its picture, or painted with exact rasters.
        if (keepGroups_ && nextGroup < groups.size() && groups[nextGroup].first == i) {
            i += groups[nextGroup++].count - 1;
            continue;
        }
        const DrawCommand& command = commands[i];
        if (command.kind != DrawCommand::Kind::Image) continue;
        const DrawImage& image = list.Image(command);
        const SDL_Color tint = ToSdl(image.tint);
        // The same early exits as in Draw, so no raster is made for an image that will be skipped.
        // No offset is applied because commands in kept groups were passed over above.
        if (!(image.size.x > 0.0f && image.size.y > 0.0f) || tint.a == 0 || OffScreen(image.center, image.size)) {
            continue;
        }
        // The reference and the SVG text behind it stay put while more sources are added, since
        // unordered_map does not move its elements when it grows.
        Source& source = SourceOf(image.image);
        if (source.kind != SourceKind::Svg) continue;
        // The raster ImageTexture is about to make, if any: the exact tinted
        // one once held still, else the bucket.
        const KeyView exact{KeyKind::Exact, std::max(1, static_cast<int>(std::lround(image.size.x))),
                            std::max(1, static_cast<int>(std::lround(image.size.y))), Packed(tint), image.image};
        if (textures_.contains(exact)) continue;
        SvgRasterJob job{source.svg, exact.w, exact.h, true, tint.r, tint.g, tint.b, tint.a};
        // The same test as HeldStill but without changing asked_; calling HeldStill here would use
        // up the entry before ImageTexture gets to it. An image first asked for in frame 10 gets a
        // bucket job then, and a tinted job of its exact size in frame 11.
        if (const auto asked = asked_.find(exact); asked == asked_.end() || asked->second + 1 != frame_) {
            const KeyView bucket{KeyKind::Bucket, SizeBucket(image.size.x), SizeBucket(image.size.y), 0, image.image};
            if (textures_.contains(bucket)) continue;
            job = SvgRasterJob{source.svg, bucket.w, bucket.h};
        }
        // Many draws may share one image and size, and one surface serves them all. The SVG text
        // is compared by address, which is cheap and matches how Rasterise looks a job up.
        const bool known = std::any_of(prepared_.begin(), prepared_.end(), [&](const SvgRasterJob& j) {
            return j.svg.data() == job.svg.data() && j.w == job.w && j.h == job.h && j.tinted == job.tinted &&
                   j.r == job.r && j.g == job.g && j.b == job.b && j.a == job.a;
        });
        if (!known) prepared_.push_back(job);
    }
    // One raster is made where it is needed, as before.
    if (prepared_.size() < 2) {
        // No surface has been made at this point, so the jobs can be dropped without freeing.
        prepared_.clear();
        return;
    }
    RasteriseInParallel(prepared_);
}

bool SdlPainter::OffScreen(Vec2 center, Vec2 size) const {
    if (screenW_ <= 0 || screenH_ <= 0) return false;
    // Half the diagonal covers the image at any angle.
    const float reach = 0.5f * std::hypot(size.x, size.y) + 1.0f;
    return center.x + reach < 0.0f || center.y + reach < 0.0f || center.x - reach > static_cast<float>(screenW_) ||
           center.y - reach > static_cast<float>(screenH_);
}

void SdlPainter::Draw(const DrawImage& drawn) {
    if (!(drawn.size.x > 0.0f && drawn.size.y > 0.0f)) return;
    const SDL_Color tint = ToSdl(drawn.tint);
    const Vec2 center = drawn.center - offset_;
    if (tint.a == 0 || OffScreen(center, drawn.size)) return;
    const DrawImage& image = drawn;
    const ImageRaster raster = ImageTexture(image);
    SDL_Texture* texture = raster.texture;
    if (texture == nullptr) return;
    // Bucket and PNG textures are shared by draws of different tints, so the modulation is set
    // anew for each one. A baked raster is left alone, as modulating it would apply the tint
    // twice.
    if (!raster.tinted) {
        SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(texture, tint.a);
    }
    // An opaque copy skips the per-pixel blend: the software renderer then
    // copies rows instead of mixing every pixel.
    const bool opaque = SDL_GetTextureUserData(texture) == &kOpaqueTag && tint.a == 255;
    SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_FRect target{center.x - image.size.x * 0.5f, center.y - image.size.y * 0.5f, image.size.x, image.size.y};
    if (image.angle == 0.0f) {
        // A raster of the drawn size is placed on whole pixels so it copies
        // without a stretch.
        int w = 0;
        int h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        // A width of 64.4 has an exact raster 64 wide, so it is drawn at 64 on a whole pixel. A
        // 100 wide image shown from its 108 bucket is 8 off and keeps its stretched target.
        if (std::abs(static_cast<float>(w) - target.w) < 1.0f && std::abs(static_cast<float>(h) - target.h) < 1.0f) {
            target = {std::round(center.x - static_cast<float>(w) * 0.5f),
                      std::round(center.y - static_cast<float>(h) * 0.5f), static_cast<float>(w),
                      static_cast<float>(h)};
        }
        // Unturned copies skip the software renderer's rotate path, which
        // copies the whole image for every draw.
        SDL_RenderCopyF(renderer_, texture, nullptr, &target);
        return;
    }
    // SDL turns clockwise on screen; the list's angles turn the other way.
    SDL_RenderCopyExF(renderer_, texture, nullptr, &target, -static_cast<double>(image.angle), nullptr, SDL_FLIP_NONE);
}

void SdlPainter::Draw(const DrawRect& drawn) {
    DrawRect rect = drawn;
    rect.center = rect.center - offset_;
    const SDL_Color fill = ToSdl(rect.color);
    if (fill.a == 0 || OffScreen(rect.center, rect.size)) return;
    if (rect.angle == 0.0f) {
        // A fill is far cheaper than two triangles in the software renderer.
        const SDL_FRect box{rect.center.x - rect.size.x * 0.5f, rect.center.y - rect.size.y * 0.5f, rect.size.x,
                            rect.size.y};
        // A large see-through fill blends faster as a copy of a solid
        // texture: SDL's alpha blit beats its per-pixel blended fill.
        const int w = static_cast<int>(std::lround(box.w));
        const int h = static_cast<int>(std::lround(box.h));
        if (fill.a < 255 && w * h >= kSolidTextureArea) {
            // Null in the first frame a fill is seen, or when the texture could not be made; the
            // plain fill below then does the work.
            if (SDL_Texture* solid = SolidTexture(w, h, fill)) {
                const SDL_FRect target{std::round(box.x), std::round(box.y), static_cast<float>(w),
                                       static_cast<float>(h)};
                SDL_RenderCopyF(renderer_, solid, nullptr, &target);
                return;
            }
        }
        SDL_SetRenderDrawBlendMode(renderer_, fill.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, fill.r, fill.g, fill.b, fill.a);
        SDL_RenderFillRectF(renderer_, &box);
        return;
    }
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
        // At 90 degrees a corner 10 to the right of the centre goes to 10 above it, as y becomes
        // center.y - 10.
        vertices[i].position = {rect.center.x + dx * cos + dy * sin, rect.center.y - dx * sin + dy * cos};
        vertices[i].color = color;
        vertices[i].tex_coord = {0.0f, 0.0f};
    }
    const int indices[6] = {0, 1, 2, 2, 3, 0};
    // Untextured geometry takes the draw blend mode, which an earlier opaque fill may have left at
    // none.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, nullptr, vertices, 4, indices, 6);
}

void SdlPainter::Draw(const DrawText& text) {
    if (text.utf8.empty()) return;
    const Uint8 alpha = ToByte(text.color.a);
    if (alpha == 0) return;
    SDL_Texture* texture = TextTexture(text);
    if (texture == nullptr) return;
    int w = 0;
    int h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    const Vec2 size{static_cast<float>(w), static_cast<float>(h)};
    const Vec2 topLeft = text.topLeft - offset_;
    // The text's size is known only from its texture, so this test comes after the lookup and even
    // text outside the screen gets a texture.
    if (OffScreen(topLeft + size * 0.5f, size)) return;
    SDL_SetTextureAlphaMod(texture, alpha);
    // Whole pixels: text is drawn at its own size, and a fractional offset
    // would only blur it.
    const SDL_FRect target{std::round(topLeft.x), std::round(topLeft.y), static_cast<float>(w), static_cast<float>(h)};
    SDL_RenderCopyF(renderer_, texture, nullptr, &target);
}

// The SVG wins when both files exist. The result is stored whatever it is, so a missing or
// unreadable image is logged once and stays Broken, and files are not looked for again.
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

// A non-null result may still hold a null texture, meaning an earlier attempt failed. Looking up
// counts as use and puts off eviction.
const SdlPainter::CachedTexture* SdlPainter::Find(const KeyView& key) {
    const auto it = textures_.find(key);
    if (it == textures_.end()) return nullptr;
    it->second.lastUsed = frame_;
    return &it->second;
}

// Asked in frames 10 and 11, a key gives false and then true; asked in 10 and 12 it starts over,
// and a second ask within one frame is false as well. The entry is erased on true, so the caller
// should Keep a texture for the key, or the count begins again.
bool SdlPainter::HeldStill(const KeyView& key) {
    const auto it = asked_.find(key);
    if (it == asked_.end()) {
        asked_.emplace(Key{key.kind, key.w, key.h, key.color, std::string(key.name)}, frame_);
        return false;
    }
    if (it->second + 1 == frame_) {
        asked_.erase(it);
        return true;
    }
    it->second = frame_;
    return false;
}

SDL_Texture* SdlPainter::SolidTexture(int w, int h, const SDL_Color& color) {
    const KeyView key{KeyKind::Solid, w, h, Packed(color), {}};
    if (const CachedTexture* kept = Find(key)) return kept->texture;
    if (!HeldStill(key)) return nullptr;
    // No alpha channel, and the fill's alpha as the texture's: SDL blends a
    // texture of one alpha much faster than one with an alpha per pixel.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    if (surface != nullptr) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, color.r, color.g, color.b));
    SDL_Texture* texture = ToTexture(renderer_, surface);
    // Set once is enough, since the alpha is part of the key.
    if (texture != nullptr) SDL_SetTextureAlphaMod(texture, color.a);
    return Keep(key, texture);
}

// Falls through from the cheapest answer to the dearest: a kept exact raster, a new exact one, a
// kept bucket, a new bucket. Broken is tested first, so one failed raster stops the image at every
// size, even those already cached.
SdlPainter::ImageRaster SdlPainter::ImageTexture(const DrawImage& image) {
    Source& source = SourceOf(image.image);
    if (source.kind == SourceKind::Broken) return {};
    // A PNG has one size.
    if (source.kind == SourceKind::Png) {
        const KeyView key{KeyKind::Exact, 0, 0, 0, image.image};
        if (const CachedTexture* kept = Find(key)) return {kept->texture};
        return {Keep(key, Rasterise(source, 0, 0))};
    }
    const SDL_Color tint = ToSdl(image.tint);
    const KeyView exact{KeyKind::Exact, std::max(1, static_cast<int>(std::lround(image.size.x))),
                        std::max(1, static_cast<int>(std::lround(image.size.y))), Packed(tint), image.image};
    if (const CachedTexture* kept = Find(exact)) return {kept->texture, true};
    // A size and tint held for two frames running are worth their own
    // raster; ones that change every frame (a tween) keep to the buckets.
    // A group's picture is of draws that held still.
    if (painting_ || HeldStill(exact)) return {Keep(exact, Rasterise(source, exact.w, exact.h, &tint)), true};
    const KeyView bucket{KeyKind::Bucket, SizeBucket(image.size.x), SizeBucket(image.size.y), 0, image.image};
    if (const CachedTexture* kept = Find(bucket)) return {kept->texture};
    return {Keep(bucket, Rasterise(source, bucket.w, bucket.h))};
}

SDL_Texture* SdlPainter::Rasterise(Source& source, int w, int h, const SDL_Color* tint) {
    if (source.kind == SourceKind::Broken) return nullptr;
    SDL_Surface* surface = nullptr;
    if (source.kind == SourceKind::Svg) {
        const auto ready = std::find_if(prepared_.begin(), prepared_.end(), [&](const SvgRasterJob& job) {
            return job.svg.data() == source.svg.data() && job.w == w && job.h == h && job.tinted == (tint != nullptr) &&
                   (!tint || (job.r == tint->r && job.g == tint->g && job.b == tint->b && job.a == tint->a));
        });
        if (ready != prepared_.end())
            std::swap(surface, ready->out);
        else
            surface = RasteriseSvg(source.svg, w, h, tint);
    } else {
        surface = IMG_Load(source.path.c_str());
    }
    // Noted now because ToTexture frees the surface, and the message has to tell a failed decode
    // from a failed upload.
    const bool loaded = surface != nullptr;
    SDL_Texture* texture = ToTexture(renderer_, surface);
    if (texture == nullptr) {
        // Never retried: one line in the log, and nothing drawn from now on.
        Log::Error("Image {0} could not be {1}: {2}; replace it with a valid {3} file.", source.path.string(),
                   loaded ? "turned into a texture" : "decoded", SDL_GetError(),
                   source.kind == SourceKind::Svg ? "SVG" : "PNG");
        source.kind = SourceKind::Broken;
        source.svg.clear();
    }
    return texture;
}

SDL_Texture* SdlPainter::TextTexture(const DrawText& text) {
    const int size = SdlFonts::PixelSize(text.pixelSize);
    const SDL_Color color = ToSdl(text.color);
    // Alpha is applied when drawing, so a fading label keeps one texture.
    const KeyView key{KeyKind::Text, size, 0, Packed(SDL_Color{color.r, color.g, color.b, 255}), text.utf8};
    if (const CachedTexture* kept = Find(key)) return kept->texture;
    TTF_Font* font = fonts_ ? fonts_->At(size) : nullptr;
    if (font == nullptr) {
        if (!textSkipLogged_) Log::Error("No font to draw text with; text is left out. Pass --font FILE.");
        textSkipLogged_ = true;
        // Nothing is kept for a missing font, so the next draw asks fonts_ again; only the message
        // is limited to one.
        return nullptr;
    }
    SDL_Texture* texture = ToTexture(
        renderer_, TTF_RenderUTF8_Blended(font, text.utf8.c_str(), SDL_Color{color.r, color.g, color.b, 255}));
    // A failed run is kept as null too, so it is not shaped again each frame.
    return Keep(key, texture);
}

// Stores even null textures. An existing entry would not be replaced and the new texture would
// then have no owner, so this is for keys that Find has just missed. The name is copied because
// the view points into the draw list or a source name that may not last.
SDL_Texture* SdlPainter::Keep(const KeyView& key, SDL_Texture* texture) {
    textures_.emplace(Key{key.kind, key.w, key.h, key.color, std::string(key.name)}, CachedTexture{texture, frame_});
    return texture;
}

void SdlPainter::EvictUnused() {
    // Runs backwards so that dropping a picture does not shift those still to be checked.
    for (std::size_t i = groups_.size(); i-- > 0;) {
        if (frame_ - groups_[i].lastUsed > kEvictAfterFrames) DropGroupPicture(i);
    }
    // An entry last asked before the previous frame can no longer make HeldStill return true.
    std::erase_if(asked_, [this](const auto& entry) { return entry.second + 1 < frame_; });
    for (auto it = textures_.begin(); it != textures_.end();) {
        // With a sweep every 60 frames, a texture goes between 301 and 360 frames after its last
        // use. Null entries go too, so a text that failed may be tried again later.
        if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
            if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
