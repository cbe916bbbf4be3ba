#include "setup/game_backdrop.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "common/game_colors.h"
#include "common/pref_keys.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/camera.h"
#include "engine/render/particle_emitter.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "presentation/background_animation_controller.h"
#include "presentation/background_drift.h"
#include "presentation/change_background_colors.h"
#include "presentation/global_particle_spawner.h"
#include "setup/ui_build.h"

namespace halfway {

// The background's colour and its tint are not painted as rectangles over
// the whole screen, which a software frame pays for pixel by pixel: the tint
// is folded into the colour, which the camera clears the screen with, and
// into the drifting shapes, which it lay over. The themes still fade the two
// images, which are only where the colours are kept.
class BakedBackdrop : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "BakedBackdrop";

    Ref<engine::Image> background;
    Ref<engine::Image> tint;
    Ref<engine::Camera> camera;
    Color shapeColor;
    std::vector<Ref<engine::Image>> shapes;

protected:
    void LateUpdate() override {
        const engine::Image* bg = background.Get();
        const engine::Image* over = tint.Get();
        if (bg == nullptr || over == nullptr) return;
        if (engine::Camera* c = camera.Get()) c->backgroundColor = Over(over->color, bg->color);
        const Color shape = WithAlpha(InSixteenths(Over(over->color, shapeColor)), shapeColor.a);
        for (const Ref<engine::Image>& s : shapes) {
            if (engine::Image* image = s.Get()) image->color = shape;
        }
    }

private:
    // The shapes show at a few percent: their colour moves in sixteenths, a
    // step of which is under a shade on screen, so a theme's fade recolours
    // them a few times, not every frame (the browser keeps a tinted raster of
    // each, which a new colour makes again).
    static Color InSixteenths(Color c) {
        const auto step = [](float v) { return std::round(v * 16.0f) / 16.0f; };
        return {step(c.r), step(c.g), step(c.b), c.a};
    }

    // `top` over an opaque `under`.
    static Color Over(Color top, Color under) {
        const float a = top.a;
        return {top.r * a + under.r * (1.0f - a), top.g * a + under.g * (1.0f - a), top.b * a + under.b * (1.0f - a),
                1.0f};
    }
};

namespace {

// A small puff of the board's colours where something vanished.
engine::Prefab Puff() {
    return {"Puff", [](engine::Scene& scene, engine::SceneObject* parent) -> engine::SceneObject& {
                engine::SceneObject& object = scene.CreateObject("Puff", parent);
                engine::ParticleEmitter& e = object.AddComponent<engine::ParticleEmitter>();
                e.image = "ui/stick_knob";
                e.colors = {colors::Hex(0xF3EBDD), colors::Hex(0xFFD166), colors::Hex(0xB8B0A2)};
                e.looping = false;
                // Particle effects switched off: the copy comes and goes unseen.
                e.burst = scene.Prefs().HasKey(prefkeys::kParticlesDisabled) ? 0 : 12;
                e.spawnArea = {0.2f, 0.2f};
                e.velocityMin = {-1.6f, -0.6f};
                e.velocityMax = {1.6f, 2.2f};
                e.gravity = -5.0f;
                e.lifeMin = 0.35f;
                e.lifeMax = 0.7f;
                e.sizeMin = 0.08f;
                e.sizeMax = 0.18f;
                e.playOnAwake = true;
                e.destroyWhenDone = true;
                return object;
            }};
}

}  // namespace

BackgroundAnimationController& BuildGameBackdrop(engine::Scene& scene) {
    engine::SceneObject& canvas = ui::MakeCanvas(scene, "Backdrop", -10);
    engine::RectTransform& bg = ui::MakeRect(scene, canvas, "Background", ui::kStretch, {}, {});
    engine::Image& bgImage = ui::AddImage(bg, "", colors::kBackground);
    bgImage.SetEnabled(false);
    BakedBackdrop& baked = canvas.AddComponent<BakedBackdrop>();
    baked.background = &bgImage;
    baked.shapeColor = colors::Hex(0xF3EBDD, 0.035f);
    for (engine::Camera* camera : scene.FindComponents<engine::Camera>()) baked.camera = camera;

    // Soft shapes drifting behind everything.
    BackgroundDrift& drift = canvas.AddComponent<BackgroundDrift>();
    const struct {
        Vec2 home, reach;
        float size, period, phase;
    } kShapes[] = {{{-420, 220}, {60, 40}, 260, 41, 0.0f},  {{380, -200}, {70, 50}, 320, 53, 0.3f},
                   {{-250, -260}, {50, 60}, 200, 37, 0.6f}, {{300, 260}, {40, 50}, 180, 47, 0.15f},
                   {{0, 30}, {90, 30}, 380, 61, 0.45f},     {{-520, -40}, {30, 70}, 150, 29, 0.8f}};
    for (const auto& s : kShapes) {
        engine::RectTransform& r = ui::MakeRect(scene, canvas, "Drift", ui::kCenter, s.home, {s.size, s.size});
        engine::Image& shape = ui::AddImage(r, "ui/stick_knob", baked.shapeColor);
        shape.preserveAspect = true;
        baked.shapes.push_back(&shape);
        drift.shapes.push_back({&r, s.home, s.reach, s.period, s.phase});
    }
    engine::RectTransform& overlay = ui::MakeRect(scene, canvas, "Overlay", ui::kStretch, {}, {});
    engine::Image& overlayImage = ui::AddImage(overlay, "", colors::Hex(0xFFD166, 0.0f));
    overlayImage.SetEnabled(false);
    baked.tint = &overlayImage;

    // Teal on the title and the end, the board's night blue in play, violet spare.
    ChangeBackgroundColors& themes = canvas.AddComponent<ChangeBackgroundColors>();
    themes.green = colors::Hex(0x1F3A3D);
    themes.greenOpacity = colors::Hex(0x2EC4B6, 0.06f);
    themes.yellow = colors::kBackground;
    themes.yellowOpacity = colors::Hex(0xFFD166, 0.03f);
    themes.purple = colors::Hex(0x2D2442);
    themes.purpleOpacity = colors::Hex(0x9B5DE5, 0.06f);
    themes.bg = &bgImage;
    themes.overlay = &overlayImage;

    BackgroundAnimationController& animation = canvas.AddComponent<BackgroundAnimationController>();
    animation.animator = &drift;

    scene.CreateObject("GlobalParticleSpawner").AddComponent<GlobalParticleSpawner>().toSpawn = Puff();
    return animation;
}

}  // namespace halfway
