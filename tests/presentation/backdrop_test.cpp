// The look around the board: theme fades, the frozen background and its
// stored choice, particle bursts on request, the on-creation helpers, and the
// step counter.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "board/game_context.h"
#include "common/quiet_log.h"
#include "engine/headless/headless_backend.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "level_format/level_file.h"
#include "presentation/background_animation_controller.h"
#include "presentation/background_drift.h"
#include "presentation/change_background_colors.h"
#include "presentation/global_particle_spawner.h"
#include "presentation/on_awake.h"
#include "sim/sim_script.h"
#include "sim/sim_session.h"

namespace {

using engine::Color;
using halfway::ChangeBackgroundColors;

// Each channel is checked on its own, with a small tolerance because a fade computes its colours
// in floating point. Alpha counts as much as the rest: green and greenOpacity below differ in
// nothing else.
void ExpectColor(Color got, Color want) {
    EXPECT_NEAR(got.r, want.r, 1e-3);
    EXPECT_NEAR(got.g, want.g, 1e-3);
    EXPECT_NEAR(got.b, want.b, 1e-3);
    EXPECT_NEAR(got.a, want.a, 1e-3);
}

// Two images under one object, with the component that colours them. The pointers refer to
// components in the scene of app, so they hold only while that scene keeps the objects; a test
// that destroys the owner must not read them afterwards.
struct Themes {
    engine::HeadlessBackend app;
    engine::Image* bg = nullptr;
    engine::Image* overlay = nullptr;
    ChangeBackgroundColors* themes = nullptr;

    Themes() {
        engine::Scene& scene = app.GetScene();
        // Fields can be set after AddComponent because on-creation work waits until the Build
        // callback is over. MoveOnAwake further down relies on the same order.
        scene.Build([&] {
            engine::SceneObject& o = scene.CreateObject("Backdrop");
            bg = &scene.CreateObject("Bg", &o).AddComponent<engine::Image>();
            overlay = &scene.CreateObject("Overlay", &o).AddComponent<engine::Image>();
            themes = &o.AddComponent<ChangeBackgroundColors>();
            themes->green = {0, 1, 0, 1};
            themes->greenOpacity = {0, 1, 0, 0.2f};
            themes->yellow = {1, 1, 0, 1};
            themes->yellowOpacity = {1, 1, 0, 0.3f};
            themes->purple = {0.5f, 0, 0.5f, 1};
            themes->purpleOpacity = {0.5f, 0, 0.5f, 0.4f};
            themes->bg = bg;
            themes->overlay = overlay;
        });
    }
};

TEST(BackgroundThemes, EachThemeFadesBothImagesInHalfASecond) {
    Themes t;
    halfway::GameContext::Of(t.app.GetScene()).changeBackgroundColors.ToPurple.Raise();
    // Purple's red is 0.5 and white's is 1, so a red still above 0.5 after 0.25 s shows a fade in
    // progress and not a jump. The further 0.3 s makes 0.55 s in all, just past the half second,
    // when both images must have arrived.
    t.app.AdvanceSeconds(0.25f);
    EXPECT_GT(t.bg->color.r, 0.5f) << "halfway from white";
    t.app.AdvanceSeconds(0.3f);
    ExpectColor(t.bg->color, t.themes->purple);
    ExpectColor(t.overlay->color, t.themes->purpleOpacity);
}

TEST(BackgroundThemes, YellowThenGreenALittleLaterEndsGreen) {
    Themes t;
    halfway::GameContext::Of(t.app.GetScene()).changeBackgroundColors.ToYellow.Raise();
    t.app.AdvanceSeconds(0.2f);
    // Green is requested while the yellow fade still has about 0.3 s to run. The check comes 1.2 s
    // after the first request, past the end of both fades, so it sees the colour that stays: red 0
    // for green, where yellow has 1.
    halfway::GameContext::Of(t.app.GetScene()).changeBackgroundColors.ToGreen.Raise();
    t.app.AdvanceSeconds(1.0f);
    ExpectColor(t.bg->color, t.themes->green);
    ExpectColor(t.overlay->color, t.themes->greenOpacity);
}

TEST(BackgroundThemes, ADestroyedThemerHearsNothing) {
    Themes t;
    t.app.GetScene().DestroyImmediate(t.themes->Owner());
    // The event belongs to the scene's context, which outlives the component, so destroying the
    // component has to take its listener off. Otherwise the Raise below would call into a
    // destroyed object.
    EXPECT_FALSE(halfway::GameContext::Of(t.app.GetScene()).changeBackgroundColors.ToGreen.HasListeners());
    halfway::GameContext::Of(t.app.GetScene())
        .changeBackgroundColors.ToGreen.Raise();  // nothing to reach, nothing breaks
    t.app.Step(2);
}

struct Animated {
    engine::HeadlessBackend app;
    halfway::BackgroundDrift* drift = nullptr;
    halfway::BackgroundAnimationController* controller = nullptr;

    explicit Animated(bool frozenBefore) {
        // The choice has to be stored before the scene is built, since the controller must act on
        // it before the first frame.
        if (frozenBefore) app.Prefs().SetInt("backgroundAnimDisabled", 1);
        engine::Scene& scene = app.GetScene();
        scene.Build([&] {
            engine::SceneObject& o = scene.CreateObject("Backdrop");
            drift = &o.AddComponent<halfway::BackgroundDrift>();
            controller = &o.AddComponent<halfway::BackgroundAnimationController>();
            controller->animator = drift;
        });
    }
};

TEST(BackgroundAnimation, AStoredChoiceFreezesItFromTheFirstFrameAndOneToggleRestartsIt) {
    Animated a(true);
    a.app.Step(30);
    EXPECT_EQ(a.drift->Elapsed(), 0.0f) << "frozen from the first frame";
    EXPECT_TRUE(a.controller->backgroundAnimsDisabled);
    a.controller->ToggleBackgroundAnimation();
    // Restarting the animation removes the key instead of storing 0, so a missing key stands for a
    // running background.
    EXPECT_FALSE(a.app.Prefs().HasKey("backgroundAnimDisabled"));
    a.app.Step(30);
    EXPECT_GT(a.drift->Elapsed(), 0.4f);
}

TEST(BackgroundAnimation, FreezingStoresTheChoice) {
    Animated a(false);
    a.app.Step(10);
    const float before = a.drift->Elapsed();
    EXPECT_GT(before, 0.0f);
    a.controller->ToggleBackgroundAnimation();
    EXPECT_EQ(a.app.Prefs().GetInt("backgroundAnimDisabled"), 1);
    a.app.Step(10);
    // Exact equality is intended: a frozen drift adds nothing at all to its time.
    EXPECT_EQ(a.drift->Elapsed(), before) << "it holds its frame";
}

// Each shape is placed afresh only every tenth of a second, the shapes on
// different frames, so the frames between draw the same picture of each and
// no frame moves them all (a painter then has little to repaint).
TEST(BackgroundAnimation, TheShapesMoveInTenthOfASecondStepsOnDifferentFrames) {
    Animated a(false);
    std::vector<engine::RectTransform*> rects;
    a.app.GetScene().Build([&] {
        for (int i = 0; i < 3; ++i) {
            rects.push_back(&a.app.GetScene().CreateObject("Shape").AddComponent<engine::RectTransform>());
            a.drift->shapes.push_back({rects.back(), {0, 0}, {60, 40}, 41.0f, 0.2f * static_cast<float>(i)});
        }
    });
    // One step goes by before counting starts, so a jump from where the rects were created to
    // their first drift position is not taken for a move.
    a.app.Step(1);
    std::vector<int> moves(rects.size(), 0);
    int framesMovingTwo = 0;
    for (int frame = 0; frame < 60; ++frame) {
        std::vector<engine::Vec2> before;
        for (const engine::RectTransform* r : rects) before.push_back(r->anchoredPosition);
        a.app.Step(1);
        int moved = 0;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            // The comparison is exact because a shape that is not due must keep the very same
            // position, not merely a close one.
            if (rects[i]->anchoredPosition.x != before[i].x || rects[i]->anchoredPosition.y != before[i].y) {
                ++moves[i];
                ++moved;
            }
        }
        if (moved > 1) ++framesMovingTwo;
    }
    for (std::size_t i = 0; i < rects.size(); ++i) {
        // Sixty frames are one second, which at a new place every tenth of a second gives ten
        // moves. The bounds of 9 and 11 allow for one move falling just outside or inside the
        // counted second.
        EXPECT_GE(moves[i], 9) << "shape " << i << " still drifts";
        EXPECT_LE(moves[i], 11) << "shape " << i << ": a second of frames holds about ten places";
    }
    EXPECT_EQ(framesMovingTwo, 0);
}

// A one-shot effect of five particles that removes its own object. The lambda builds a fresh
// object at each spawn, so nothing named "Burst" is in the scene until the spawner is asked for
// one.
engine::Prefab Burst() {
    return {"Burst", [](engine::Scene& scene, engine::SceneObject* parent) -> engine::SceneObject& {
                engine::SceneObject& o = scene.CreateObject("Burst", parent);
                auto& e = o.AddComponent<engine::ParticleEmitter>();
                e.looping = false;
                e.burst = 5;
                // Equal limits give every particle the same life, so the test knows when the burst
                // must be over.
                e.lifeMin = e.lifeMax = 0.2f;
                e.playOnAwake = true;
                e.destroyWhenDone = true;
                return o;
            }};
}

TEST(ParticleBursts, ABurstIsSpawnedWhereAskedAndGoesWhenDone) {
    engine::HeadlessBackend app;
    halfway::GameContext::Of(app.GetScene())
        .globalParticleSpawner.SpawnAtPos.Raise({1, 2, 0});  // nobody listens: nothing happens
    EXPECT_EQ(app.GetScene().Find("Burst"), nullptr);
    auto& spawner = app.GetScene().CreateObject("Spawner").AddComponent<halfway::GlobalParticleSpawner>();
    spawner.toSpawn = Burst();
    app.Step();
    halfway::GameContext::Of(app.GetScene()).globalParticleSpawner.SpawnAtPos.Raise({3.5f, 2.5f, 0});
    // No step is taken between the request and this lookup, so the burst has to be created inside
    // Raise itself.
    const engine::SceneObject* burst = app.GetScene().Find("Burst");
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->WorldPosition(), (engine::Vec3{3.5f, 2.5f, 0}));
    EXPECT_EQ(burst->Parent(), nullptr);
    // Two frames are about 0.03 s, well inside the 0.2 s life, so all five particles must still be
    // there.
    app.Step(2);
    EXPECT_EQ(app.GetScene().FindComponents<engine::ParticleEmitter>().front()->Particles().size(), 5u);
    // Half a second outlasts the particles, and the burst goes with them. The burst pointer taken
    // above is dead from here on, which is why the next check searches by name.
    app.AdvanceSeconds(0.5f);
    EXPECT_EQ(app.GetScene().Find("Burst"), nullptr) << "removes itself once played";
    spawner.SetEnabled(false);
    halfway::GameContext::Of(app.GetScene()).globalParticleSpawner.SpawnAtPos.Raise({0, 0, 0});
    EXPECT_EQ(app.GetScene().Find("Burst"), nullptr) << "a disabled spawner hears nothing";
}

TEST(OnAwakeHelpers, MoveHideAndDisableWhenCreated) {
    engine::HeadlessBackend app;
    engine::Scene& scene = app.GetScene();
    engine::SceneObject *moved = nullptr, *hidden = nullptr, *off = nullptr;
    scene.Build([&] {
        moved = &scene.CreateObject("Moved");
        moved->AddComponent<halfway::MoveOnAwake>().moveTo = {4, 5, 0};
        hidden = &scene.CreateObject("Hidden");
        hidden->AddComponent<engine::SpriteRenderer>();
        hidden->AddComponent<halfway::HideSpriteOnAwake>();
        off = &scene.CreateObject("Off");
        off->AddComponent<halfway::DisableOnAwake>();
    });
    // No frame has been stepped, so all three helpers must have acted by the time Build returned.
    // Hiding switches off just the sprite renderer and leaves the object active, while
    // DisableOnAwake switches off the object itself.
    EXPECT_EQ(moved->WorldPosition(), (engine::Vec3{4, 5, 0}));
    EXPECT_FALSE(hidden->GetComponent<engine::SpriteRenderer>()->Enabled());
    EXPECT_TRUE(hidden->ActiveSelf());
    EXPECT_FALSE(off->ActiveSelf());
}

TEST(StepCounter, CountsTheStepsOfThisAttemptAgainstPar) {
    test::QuietLog quiet;
    const auto loaded = halfway::ParseLevel(
        "name: A\npar: 3\nleft: right 4\nright: left 4\nmap:\n#########\n#L.....R#\n#########\n", "a.level");
    // This must stop the test on failure, because the next line dereferences loaded.level.
    ASSERT_TRUE(loaded) << loaded.error;
    halfway::sim::Session game(std::vector<halfway::LevelData>{*loaded.level, *loaded.level});
    // Every call feeds its commands to the same session, so the counts below build on the calls
    // before them.
    auto run = [&](const char* script) {
        for (const auto& c : halfway::sim::ParseScript(script, "t").commands) game.Run(c);
    };
    // The label is looked up afresh each time, so no pointer is held across the restart.
    auto shown = [&] { return game.Backend().GetScene().Find("StepCounter")->GetComponent<engine::TextLabel>()->text; };
    run("wait 1\naccept\nwait 1.2");
    EXPECT_EQ(shown(), "0 / par 3");
    // Both hands add to one total: two steps of the left and one of the right make 3. On this map
    // they end at columns 3 and 6, still apart, so the attempt goes on.
    run("left right\nleft right\nright left");
    EXPECT_EQ(shown(), "3 / par 3");
    run("undo");
    EXPECT_EQ(shown(), "2 / par 3") << "an undo takes a step back";
    run("restart\nwait 2.1");
    EXPECT_EQ(shown(), "0 / par 3") << "a restart begins a new attempt";
}

}  // namespace
