#include "engine/render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/grid_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_draw.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"

namespace engine {
namespace {

constexpr float kRadToDeg = 57.29578f;

// What a component is to the renderer. Worked out once per dynamic type:
// a failed dynamic_cast compares type names, and a frame asks thousands.
enum class Role : std::uint8_t { None, Sprite, Grid, Text, Particles, Image, Rect, Canvas, Camera };

Role RoleOf(const Component& c) {
    // A slot a type, by its address: a frame asks for every component of the
    // scene, and a hash map's lookup was a few percent of a phone's frame.
    struct Slot {
        const std::type_info* type = nullptr;
        Role role = Role::None;
    };
    thread_local Slot slots[64];
    thread_local std::unordered_map<const std::type_info*, Role> known;
    const std::type_info* type = &typeid(c);
    Slot& slot = slots[(reinterpret_cast<std::uintptr_t>(type) >> 3) % 64];
    if (slot.type == type) return slot.role;
    if (const auto it = known.find(type); it != known.end()) {
        slot = {type, it->second};
        return it->second;
    }
    Role role = Role::None;
    if (dynamic_cast<const SpriteRenderer*>(&c))
        role = Role::Sprite;
    else if (dynamic_cast<const GridRenderer*>(&c))
        role = Role::Grid;
    else if (dynamic_cast<const TextLabel*>(&c))
        role = Role::Text;
    else if (dynamic_cast<const ParticleEmitter*>(&c))
        role = Role::Particles;
    else if (dynamic_cast<const Image*>(&c))
        role = Role::Image;
    else if (dynamic_cast<const RectTransform*>(&c))
        role = Role::Rect;
    else if (dynamic_cast<const Canvas*>(&c))
        role = Role::Canvas;
    else if (dynamic_cast<const Camera*>(&c))
        role = Role::Camera;
    known.emplace(type, role);
    slot = {type, role};
    return role;
}

template <typename T>
const T* FirstWithRole(const SceneObject& object, Role role) {
    for (const auto& c : object.Components()) {
        if (!c->IsDestroyed() && RoleOf(*c) == role) return static_cast<const T*>(c.get());
    }
    return nullptr;
}

struct WorldItem {
    int order;
    std::uint32_t seq;  // scene order, so a plain sort keeps ties as they came
    Role role;
    const Component* component;
};

struct CanvasItem {
    int order;
    std::uint32_t seq;
    const Canvas* canvas;
};

// Kept from frame to frame so collecting allocates nothing once warm.
struct Collected {
    std::vector<WorldItem> world;
    std::vector<CanvasItem> canvases;
};

void Collect(const SceneObject& object, Collected& out) {
    if (!object.ActiveSelf()) return;
    if (const Canvas* canvas = FirstWithRole<Canvas>(object, Role::Canvas)) {
        // The UI below is drawn with its canvas, or not at all when it is off.
        if (canvas->Enabled()) {
            out.canvases.push_back({canvas->sortingOrder, static_cast<std::uint32_t>(out.canvases.size()), canvas});
        }
        return;
    }
    for (const auto& owned : object.Components()) {
        const Component* c = owned.get();
        const Role role = RoleOf(*c);
        int order = 0;
        switch (role) {
            case Role::Sprite:
                order = static_cast<const SpriteRenderer*>(c)->sortingOrder;
                break;
            case Role::Grid:
                order = static_cast<const GridRenderer*>(c)->sortingOrder;
                break;
            case Role::Text:
                order = static_cast<const TextLabel*>(c)->sortingOrder;
                break;
            case Role::Particles:
                order = static_cast<const ParticleEmitter*>(c)->sortingOrder;
                break;
            default:
                continue;
        }
        if (!c->IsActiveAndEnabled()) continue;
        out.world.push_back({order, static_cast<std::uint32_t>(out.world.size()), role, c});
    }
    for (const auto& child : object.Children()) Collect(*child, out);
}

// Both corners rounded to whole pixels, so neighbouring cells share an edge
// exactly and no seam shows between tiles.
void SnappedBox(const Camera& camera, Vec2 worldMin, Vec2 worldMax, Vec2& center, Vec2& size) {
    const Vec2 a = camera.WorldToScreen(worldMin);
    const Vec2 b = camera.WorldToScreen(worldMax);
    const float x0 = std::round(std::min(a.x, b.x)), x1 = std::round(std::max(a.x, b.x));
    const float y0 = std::round(std::min(a.y, b.y)), y1 = std::round(std::max(a.y, b.y));
    center = {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f};
    size = {x1 - x0, y1 - y0};
}

// A stretched panel with corners of one size: the corner picture at each
// corner (turned a quarter each, counter-clockwise from the top-left), flat
// edges and middle between them, all on whole pixels so nothing overlaps and
// a see-through panel stays even.
void AddSliced(std::string_view image, Vec2 center, Vec2 size, float border, Color tint, DrawList& out) {
    const float x0 = std::round(center.x - size.x * 0.5f), x1 = std::round(center.x + size.x * 0.5f);
    const float y0 = std::round(center.y - size.y * 0.5f), y1 = std::round(center.y + size.y * 0.5f);
    const float b = std::round(std::min({border, (x1 - x0) * 0.5f, (y1 - y0) * 0.5f}));
    if (b < 1.0f) {
        out.Add(DrawRect{center, size, 0.0f, tint});
        return;
    }
    thread_local std::string corner;
    corner.assign(image);
    corner += "_corner";
    const float half = b * 0.5f;
    // Screen y grows down: the top-left corner is (x0, y0).
    out.AddImage(corner, {x0 + half, y0 + half}, {b, b}, 0.0f, tint);
    out.AddImage(corner, {x0 + half, y1 - half}, {b, b}, 90.0f, tint);
    out.AddImage(corner, {x1 - half, y1 - half}, {b, b}, 180.0f, tint);
    out.AddImage(corner, {x1 - half, y0 + half}, {b, b}, 270.0f, tint);
    const float w = x1 - x0 - 2.0f * b, h = y1 - y0 - 2.0f * b;
    if (w > 0.0f) {
        out.Add(DrawRect{{(x0 + x1) * 0.5f, y0 + half}, {w, b}, 0.0f, tint});
        out.Add(DrawRect{{(x0 + x1) * 0.5f, y1 - half}, {w, b}, 0.0f, tint});
    }
    if (h > 0.0f) out.Add(DrawRect{{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}, {x1 - x0, h}, 0.0f, tint});
}

// Returns a digest of what it drew.
std::uint64_t DrawGrid(const GridRenderer& renderer, const Camera& camera, DrawList& out) {
    const GridLayer* layer = renderer.Layer();
    std::uint64_t digest = reinterpret_cast<std::uintptr_t>(&renderer);
    if (!layer) return digest;
    const Vec2 origin = renderer.Owner().WorldPosition().xy();
    layer->ForEachTile([&](CellPos p, TileRef tile, const TileTransform& t) {
        if (tile->sprite.empty()) return;
        Vec2 center, size;
        Vec2 corner = origin + Vec2{static_cast<float>(p.x), static_cast<float>(p.y)};
        if (renderer.cellOffset) corner = corner + renderer.cellOffset(p, tile);
        SnappedBox(camera, corner, corner + Vec2{1.0f, 1.0f}, center, size);
        size = {size.x + 2.0f * renderer.overdraw, size.y + 2.0f * renderer.overdraw};
        Color tint = tile->tint * renderer.color;
        if (renderer.cellTint) tint = tint * renderer.cellTint(p, tile);
        const float angle = std::atan2(t.At(1, 0), t.At(0, 0)) * kRadToDeg;
        out.AddImage(tile->sprite, center, size, angle, tint);
        digest = DrawList::Digest(digest, tile->sprite, center, size, angle, tint);
    });
    return digest;
}

// Fewer draws than this are cheaper painted than a picture of their box copied.
constexpr std::uint32_t kFewestGroupedDraws = 16;
// A layer joins the board's picture once it has held still this many frames:
// one that changes every few (a hand walking) would have the whole picture
// painted again each time.
constexpr std::uint32_t kStillFrames = 8;

// Draws a run of grid layers that follow one another, and groups those of
// them that held still for a while, so a painter can keep the static board
// as one picture and copy it.
void DrawGridRun(const WorldItem* begin, const WorldItem* end, const Camera& camera, DrawList& out) {
    struct Drawn {
        std::uint32_t first;
        std::uint32_t end;
        std::uint64_t id;
        std::uint64_t stamp;
        bool still;
    };
    thread_local std::vector<Drawn> drawn;
    drawn.clear();
    for (const WorldItem* item = begin; item != end; ++item) {
        const auto* renderer = static_cast<const GridRenderer*>(item->component);
        const auto first = static_cast<std::uint32_t>(out.Size());
        const std::uint64_t stamp = DrawGrid(*renderer, camera, out);
        const auto id = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(renderer));
        const bool still = out.FramesHeldStill(id, stamp) >= kStillFrames;
        drawn.push_back({first, static_cast<std::uint32_t>(out.Size()), id, stamp, still});
    }
    for (std::size_t i = 0; i < drawn.size();) {
        if (!drawn[i].still) {
            ++i;
            continue;
        }
        DrawGroup group{drawn[i].id, drawn[i].stamp, drawn[i].first, 0};
        std::size_t j = i;
        for (; j < drawn.size() && drawn[j].still; ++j) {
            if (j > i) group.stamp = DrawList::Digest(group.stamp, drawn[j].stamp);
            group.count = drawn[j].end - group.first;
        }
        if (group.count >= kFewestGroupedDraws) out.AddGroup(group);
        i = j;
    }
}

void DrawSprite(const SpriteRenderer& sprite, const Camera& camera, DrawList& out) {
    if (sprite.image.empty()) return;
    const SceneObject& object = sprite.Owner();
    const Vec3 scale = object.WorldScale();
    const float ppu = camera.PixelsPerUnit();
    const Vec2 size{sprite.size.x * scale.x * ppu, sprite.size.y * scale.y * ppu};
    if (sprite.sliceBorder > 0.0f) {
        AddSliced(sprite.image, camera.WorldToScreen(object.WorldPosition().xy()), size, sprite.sliceBorder * ppu,
                  sprite.color, out);
        return;
    }
    out.AddImage(sprite.image, camera.WorldToScreen(object.WorldPosition().xy()), size,
                 object.WorldRotation().ToEuler().z, sprite.color);
}

// A label with no canvas above it lives in the world: its box is centred on
// its object plus the anchored offset, both in world units.
void DrawWorldText(const TextLabel& label, const Camera& camera, DrawList& out) {
    const SceneObject& object = label.Owner();
    Vec2 size{}, offset{}, pivot{0.5f, 0.5f};
    if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
        size = rect->sizeDelta;
        offset = rect->anchoredPosition;
        pivot = rect->pivot;
    }
    // The object's scale grows the label about its pivot (a punch on it).
    const Vec3 scale = object.WorldScale();
    size = {size.x * scale.x, size.y * scale.y};
    const float ppu = camera.PixelsPerUnit();
    const Vec2 at = object.WorldPosition().xy() + offset;
    const Vec2 minWorld = at - Vec2{size.x * pivot.x, size.y * pivot.y};
    const Vec2 bottomLeft = camera.WorldToUi(minWorld);
    // Labels in the world never wrap: a box of no width at the aligned edge
    // lets a count like "10" run past a box sized for one digit.
    const float width = size.x * ppu;
    float x = bottomLeft.x;
    switch (label.alignment) {
        case TextAlignment::TopCenter:
        case TextAlignment::MiddleCenter:
        case TextAlignment::BottomCenter:
            x += width * 0.5f;
            break;
        case TextAlignment::TopRight:
        case TextAlignment::MiddleRight:
        case TextAlignment::BottomRight:
            x += width;
            break;
        default:
            break;
    }
    const Rect box{x, bottomLeft.y, 0.0f, size.y * ppu};
    const float pixels = std::max(label.fontSize * ppu, label.minPixelSize) * scale.x;
    AddText(label, box, pixels, ppu, camera.screenSize.y, out);
}

void DrawParticles(const ParticleEmitter& emitter, const Camera& camera, DrawList& out) {
    const float ppu = camera.PixelsPerUnit();
    for (const ParticleEmitter::Particle& p : emitter.Particles()) {
        const float left = 1.0f - p.age / p.life;  // shrinks and fades as it ages
        const float pixels = p.size * ppu * (0.4f + 0.6f * left);
        const Color tint = WithAlpha(p.color, p.color.a * std::min(1.0f, left * 2.0f));
        if (emitter.image.empty())
            out.Add(DrawRect{camera.WorldToScreen(p.position), {pixels, pixels}, p.angle, tint});
        else
            out.AddImage(emitter.image, camera.WorldToScreen(p.position), {pixels, pixels}, p.angle, tint);
    }
}

void DrawWorld(Collected& collected, const Camera& camera, DrawList& out) {
    std::sort(collected.world.begin(), collected.world.end(), [](const WorldItem& a, const WorldItem& b) {
        return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    });
    const WorldItem* items = collected.world.data();
    const std::size_t count = collected.world.size();
    for (std::size_t i = 0; i < count; ++i) {
        const WorldItem& item = items[i];
        switch (item.role) {
            case Role::Grid: {
                std::size_t end = i + 1;
                while (end < count && items[end].role == Role::Grid) ++end;
                DrawGridRun(items + i, items + end, camera, out);
                i = end - 1;
                break;
            }
            case Role::Sprite:
                DrawSprite(*static_cast<const SpriteRenderer*>(item.component), camera, out);
                break;
            case Role::Text:
                DrawWorldText(*static_cast<const TextLabel*>(item.component), camera, out);
                break;
            case Role::Particles:
                DrawParticles(*static_cast<const ParticleEmitter*>(item.component), camera, out);
                break;
            default:
                break;
        }
    }
}

void DrawUiImage(const Image& image, const Rect& rect, float screenHeight, float scale, DrawList& out) {
    Vec2 center{rect.x + rect.width * 0.5f, screenHeight - (rect.y + rect.height * 0.5f)};
    Vec2 size{rect.width, rect.height};
    if (image.sliceBorder > 0.0f && !image.image.empty()) {
        AddSliced(image.image, center, size, image.sliceBorder * scale, image.color, out);
        return;
    }
    if (image.image.empty()) {
        out.Add(DrawRect{center, size, 0.0f, image.color});
        return;
    }
    if (image.preserveAspect) size.x = size.y = std::min(size.x, size.y);
    out.AddImage(image.image, center, size, 0.0f, image.color);
}

// The object's scale grows its drawing about the rectangle's pivot (a punch
// or pulse on a button); layout itself never looks at scale.
Rect Scaled(const Rect& r, const RectTransform& rect, Vec2 scale) {
    if (scale.x == 1.0f && scale.y == 1.0f) return r;
    const Vec2 at{r.x + r.width * rect.pivot.x, r.y + r.height * rect.pivot.y};
    return {at.x - (at.x - r.x) * scale.x, at.y - (at.y - r.y) * scale.y, r.width * scale.x, r.height * scale.y};
}

// Walks down the UI carrying the parent's rectangle and the nearest canvas,
// so each element is placed once instead of walking up to its canvas.
void DrawUi(const SceneObject& object, const Rect& parentRect, const Canvas& nearest, float screenHeight,
            DrawList& out) {
    if (!object.ActiveSelf()) return;
    const RectTransform* rect = nullptr;
    const Canvas* canvas = nullptr;
    for (const auto& c : object.Components()) {
        if (c->IsDestroyed()) continue;
        const Role role = RoleOf(*c);
        if (role == Role::Rect && !rect)
            rect = static_cast<const RectTransform*>(c.get());
        else if (role == Role::Canvas && !canvas)
            canvas = static_cast<const Canvas*>(c.get());
    }
    const Canvas& scaleFrom = canvas ? *canvas : nearest;
    Rect placed = parentRect;
    if (canvas)
        placed = canvas->ScreenRect();
    else if (rect)
        placed = rect->PlacedIn(parentRect, scaleFrom.scaleFactor);
    if (rect) {
        const Vec3 objectScale = object.WorldScale();
        const Vec2 scale{objectScale.x, objectScale.y};
        const Rect drawn = Scaled(placed, *rect, scale);
        for (const auto& owned : object.Components()) {
            const Component* c = owned.get();
            const Role role = RoleOf(*c);
            if ((role != Role::Image && role != Role::Text) || !c->IsActiveAndEnabled()) continue;
            if (role == Role::Image) {
                DrawUiImage(*static_cast<const Image*>(c), drawn, screenHeight, scaleFrom.scaleFactor, out);
            } else {
                const auto& label = *static_cast<const TextLabel*>(c);
                const float canvasScale = scaleFrom.scaleFactor;
                AddText(label, drawn, label.fontSize * canvasScale * scale.y, canvasScale * scale.y, screenHeight, out);
            }
        }
    }
    for (const auto& child : object.Children()) DrawUi(*child, placed, scaleFrom, screenHeight, out);
}

}  // namespace

void PrepareScreen(Scene& scene, Vec2 screenSize, Insets safeInsets) {
    for (Component* c : scene.AllComponents()) {
        if (c->IsDestroyed()) continue;
        const Role role = RoleOf(*c);
        if (role == Role::Camera) {
            static_cast<Camera*>(c)->screenSize = screenSize;
        } else if (role == Role::Canvas) {
            auto* canvas = static_cast<Canvas*>(c);
            canvas->screenSize = screenSize;
            canvas->safeInsets = safeInsets;
            const Vec2 ref = canvas->referenceResolution;
            if (ref.x > 0.0f && ref.y > 0.0f) {
                // A canvas laid out in the safe area fits its layout there.
                const Rect area = canvas->ScreenRect();
                canvas->scaleFactor = std::max(0.01f, std::min(area.width / ref.x, area.height / ref.y));
            }
        }
    }
}

Camera* MainCamera(const Scene& scene) {
    for (Component* c : scene.AllComponents()) {
        if (!c->IsDestroyed() && RoleOf(*c) == Role::Camera && c->IsActiveAndEnabled()) return static_cast<Camera*>(c);
    }
    return nullptr;
}

void BuildDrawList(const Scene& scene, DrawList& out) {
    out.Clear();
    thread_local Collected collected;
    collected.world.clear();
    collected.canvases.clear();
    for (const auto& root : scene.RootSlots()) {
        if (!root->IsDestroyed()) Collect(*root, collected);
    }
    std::sort(collected.canvases.begin(), collected.canvases.end(), [](const CanvasItem& a, const CanvasItem& b) {
        return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    });
    const Camera* camera = MainCamera(scene);
    if (camera) {
        out.SetScreenSize(camera->screenSize);
        out.SetClearColor(camera->backgroundColor);
    }
    auto drawCanvas = [&](const Canvas& canvas) {
        if (out.ScreenSize().x <= 0.0f) out.SetScreenSize(canvas.screenSize);
        for (const auto& child : canvas.Owner().Children()) {
            const RectTransform* rect = child->GetComponent<RectTransform>();
            const Rect parent = rect && rect->ignoreSafeArea ? canvas.FullRect() : canvas.ScreenRect();
            DrawUi(*child, parent, canvas, canvas.screenSize.y, out);
        }
    };
    // Canvases with a negative order are backdrops: drawn before the world.
    for (const CanvasItem& item : collected.canvases) {
        if (item.order < 0) drawCanvas(*item.canvas);
    }
    if (camera) DrawWorld(collected, *camera, out);
    for (const CanvasItem& item : collected.canvases) {
        if (item.order >= 0) drawCanvas(*item.canvas);
    }
}

}  // namespace engine
