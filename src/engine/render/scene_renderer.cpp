#include "engine/render/scene_renderer.h"

#include <algorithm>
#include <cmath>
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

struct WorldItem {
    int order;
    const Component* component;
};

struct Collected {
    std::vector<WorldItem> world;
    std::vector<const Canvas*> canvases;
};

void Collect(const SceneObject& object, Collected& out) {
    if (!object.ActiveInHierarchy()) return;
    if (const Canvas* canvas = object.GetComponent<Canvas>()) {
        // The UI below is drawn with its canvas, or not at all when it is off.
        if (canvas->Enabled()) out.canvases.push_back(canvas);
        return;
    }
    for (const Component* c : object.GetComponents<Component>()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (const auto* s = dynamic_cast<const SpriteRenderer*>(c)) out.world.push_back({s->sortingOrder, s});
        else if (const auto* g = dynamic_cast<const GridRenderer*>(c)) out.world.push_back({g->sortingOrder, g});
        else if (const auto* t = dynamic_cast<const TextLabel*>(c)) out.world.push_back({t->sortingOrder, t});
        else if (const auto* e = dynamic_cast<const ParticleEmitter*>(c)) out.world.push_back({e->sortingOrder, e});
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

void DrawGrid(const GridRenderer& renderer, const Camera& camera, DrawList& out) {
    const GridLayer* layer = renderer.Layer();
    if (!layer) return;
    const Vec2 origin = renderer.Owner().WorldPosition().xy();
    layer->ForEachTile([&](CellPos p, TileRef tile, const TileTransform& t) {
        if (tile->sprite.empty()) return;
        DrawImage image;
        image.image = tile->sprite;
        const Vec2 corner = origin + Vec2{static_cast<float>(p.x), static_cast<float>(p.y)};
        SnappedBox(camera, corner, corner + Vec2{1.0f, 1.0f}, image.center, image.size);
        image.angle = std::atan2(t.At(1, 0), t.At(0, 0)) * kRadToDeg;
        image.tint = tile->tint * renderer.color;
        if (renderer.cellTint) image.tint = image.tint * renderer.cellTint(p, tile);
        out.Add(std::move(image));
    });
}

void DrawSprite(const SpriteRenderer& sprite, const Camera& camera, DrawList& out) {
    if (sprite.image.empty()) return;
    const SceneObject& object = sprite.Owner();
    const Vec3 scale = object.WorldScale();
    const float ppu = camera.PixelsPerUnit();
    DrawImage image;
    image.image = sprite.image;
    image.center = camera.WorldToScreen(object.WorldPosition().xy());
    image.size = {sprite.size.x * scale.x * ppu, sprite.size.y * scale.y * ppu};
    image.angle = object.WorldRotation().ToEuler().z;
    image.tint = sprite.color;
    out.Add(std::move(image));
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
        case TextAlignment::BottomCenter: x += width * 0.5f; break;
        case TextAlignment::TopRight:
        case TextAlignment::MiddleRight:
        case TextAlignment::BottomRight: x += width; break;
        default: break;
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
        if (emitter.image.empty()) out.Add(DrawRect{camera.WorldToScreen(p.position), {pixels, pixels}, p.angle, tint});
        else out.Add(DrawImage{emitter.image, camera.WorldToScreen(p.position), {pixels, pixels}, p.angle, tint});
    }
}

void DrawWorld(const Collected& collected, const Camera& camera, DrawList& out) {
    std::vector<WorldItem> items = collected.world;
    std::stable_sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) { return a.order < b.order; });
    for (const WorldItem& item : items) {
        if (const auto* g = dynamic_cast<const GridRenderer*>(item.component)) DrawGrid(*g, camera, out);
        else if (const auto* s = dynamic_cast<const SpriteRenderer*>(item.component)) DrawSprite(*s, camera, out);
        else if (const auto* t = dynamic_cast<const TextLabel*>(item.component)) DrawWorldText(*t, camera, out);
        else if (const auto* e = dynamic_cast<const ParticleEmitter*>(item.component)) DrawParticles(*e, camera, out);
    }
}

void DrawUiImage(const Image& image, const Rect& rect, float screenHeight, DrawList& out) {
    Vec2 center{rect.x + rect.width * 0.5f, screenHeight - (rect.y + rect.height * 0.5f)};
    Vec2 size{rect.width, rect.height};
    if (image.image.empty()) {
        out.Add(DrawRect{center, size, 0.0f, image.color});
        return;
    }
    if (image.preserveAspect) size.x = size.y = std::min(size.x, size.y);
    out.Add(DrawImage{image.image, center, size, 0.0f, image.color});
}

// The object's scale grows its drawing about the rectangle's pivot (a punch
// or pulse on a button); layout itself never looks at scale.
Rect Scaled(const RectTransform& rect, Vec2 scale) {
    const Rect r = rect.ScreenRect();
    if (scale.x == 1.0f && scale.y == 1.0f) return r;
    const Vec2 at{r.x + r.width * rect.pivot.x, r.y + r.height * rect.pivot.y};
    return {at.x - (at.x - r.x) * scale.x, at.y - (at.y - r.y) * scale.y, r.width * scale.x, r.height * scale.y};
}

void DrawUi(const SceneObject& object, float screenHeight, DrawList& out) {
    if (!object.ActiveInHierarchy()) return;
    const RectTransform* rect = object.GetComponent<RectTransform>();
    const Vec3 objectScale = object.WorldScale();
    const Vec2 scale{objectScale.x, objectScale.y};
    for (const Component* c : object.GetComponents<Component>()) {
        if (!c->IsActiveAndEnabled() || !rect) continue;
        if (const auto* image = dynamic_cast<const Image*>(c)) {
            DrawUiImage(*image, Scaled(*rect, scale), screenHeight, out);
        } else if (const auto* label = dynamic_cast<const TextLabel*>(c)) {
            const float canvasScale = rect->ScaleFactor();
            AddText(*label, Scaled(*rect, scale), label->fontSize * canvasScale * scale.y, canvasScale * scale.y,
                    screenHeight, out);
        }
    }
    for (const auto& child : object.Children()) DrawUi(*child, screenHeight, out);
}

}  // namespace

void PrepareScreen(Scene& scene, Vec2 screenSize) {
    for (Camera* camera : scene.FindComponents<Camera>()) camera->screenSize = screenSize;
    for (Canvas* canvas : scene.FindComponents<Canvas>()) {
        canvas->screenSize = screenSize;
        const Vec2 ref = canvas->referenceResolution;
        if (ref.x > 0.0f && ref.y > 0.0f) canvas->scaleFactor = std::min(screenSize.x / ref.x, screenSize.y / ref.y);
    }
}

Camera* MainCamera(const Scene& scene) {
    for (Camera* camera : scene.FindComponents<Camera>()) {
        if (camera->IsActiveAndEnabled()) return camera;
    }
    return nullptr;
}

void BuildDrawList(const Scene& scene, DrawList& out) {
    out.Clear();
    Collected collected;
    for (SceneObject* root : scene.AllRoots()) Collect(*root, collected);
    std::stable_sort(collected.canvases.begin(), collected.canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    const Camera* camera = MainCamera(scene);
    if (camera) {
        out.SetScreenSize(camera->screenSize);
        out.SetClearColor(camera->backgroundColor);
    }
    auto drawCanvas = [&](const Canvas* canvas) {
        if (out.ScreenSize().x <= 0.0f) out.SetScreenSize(canvas->screenSize);
        for (const auto& child : canvas->Owner().Children()) DrawUi(*child, canvas->screenSize.y, out);
    };
    // Canvases with a negative order are backdrops: drawn before the world.
    for (const Canvas* canvas : collected.canvases) {
        if (canvas->sortingOrder < 0) drawCanvas(canvas);
    }
    if (camera) DrawWorld(collected, *camera, out);
    for (const Canvas* canvas : collected.canvases) {
        if (canvas->sortingOrder >= 0) drawCanvas(canvas);
    }
}

}  // namespace engine
