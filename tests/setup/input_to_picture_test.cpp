// A stick push shows on screen in the very frame that reads it: the hand
// moves a cell during that frame's update, and the draw list built right
// after it (the one the window presents next) already shows its picture well
// on its way there; the slide ends within a tenth of a second.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "common/game_colors.h"
#include "common/sim_level.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/scene_renderer.h"
#include "engine/sdl/sdl_backend.h"
#include "level_format/level_file.h"
#include "setup/single_level_scene.h"
#include "sim/sim_script.h"

namespace {

using engine::CellPos;
using engine::Vec2;

std::string Room() { return test::OpenRoom("right", 1); }

// Where the list draws the left hand's "tiles/hand" image, if it does.
std::optional<Vec2> LeftHandDrawn(const engine::DrawList& list) {
    for (const engine::DrawCommand& c : list.Commands()) {
        if (c.kind != engine::DrawCommand::Kind::Image) continue;
        const engine::DrawImage& image = list.Image(c);
        if (image.image == "tiles/hand" && image.tint == halfway::colors::kLeftHand) return image.center;
    }
    return std::nullopt;
}

// How far the picture has come from `from` toward `to`, in cells: 0 still
// there, 1 arrived.
float Progress(Vec2 drawn, Vec2 from, Vec2 to) {
    const Vec2 way = to - from;
    const float length2 = way.x * way.x + way.y * way.y;
    return ((drawn.x - from.x) * way.x + (drawn.y - from.y) * way.y) / length2;
}

Vec2 CentreOf(const engine::Camera& camera, CellPos cell) {
    return camera.WorldToScreen({static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y) + 0.5f});
}

TEST(InputToPicture, AStickPushMovesTheHandInTheFrameThatReadsItAndItsPicture) {
    const struct {
        const char* name;
        Vec2 stick;
        CellPos step;
    } cases[] = {{"on", {1, 0}, {1, 0, 0}}, {"up", {0, 1}, {0, 1, 0}}, {"down", {0, -1}, {0, -1, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        halfway::sim::SessionOptions options;
        options.screenSize = Vec2{1200.0f, 800.0f};
        test::SimLevel level(Room(), {}, "test.level", options);
        ASSERT_TRUE(level);
        engine::Scene& scene = level.App().GetScene();
        const engine::Camera* camera = engine::MainCamera(scene);
        ASSERT_NE(camera, nullptr);
        const CellPos before = level.Left().currentHandPos;
        engine::DrawList list;
        engine::BuildDrawList(scene, list);
        ASSERT_TRUE(LeftHandDrawn(list));

        halfway::sim::Command push;
        push.kind = halfway::sim::Command::Kind::Stick;  // queued, read by the next frame
        push.left = true;
        push.value = c.stick;
        level.Session().Run(push);
        level.App().Step();

        const CellPos after = level.Left().currentHandPos;
        EXPECT_EQ(after, before + c.step) << "moved in the frame that read the stick";
        EXPECT_EQ(level.HandTile(after.x, after.y), "hand");
        engine::BuildDrawList(scene, list);
        const Vec2 from = CentreOf(*camera, before), to = CentreOf(*camera, after);
        ASSERT_TRUE(LeftHandDrawn(list));
        EXPECT_GT(Progress(*LeftHandDrawn(list), from, to), 0.25f) << "that frame's picture shows it on its way";
        EXPECT_LE(Progress(*LeftHandDrawn(list), from, to), 1.0f);
        push.value = {};
        level.Session().Run(push);
        for (int i = 0; i < 6; ++i) level.App().Step();
        engine::BuildDrawList(scene, list);
        ASSERT_TRUE(LeftHandDrawn(list));
        EXPECT_NEAR(Progress(*LeftHandDrawn(list), from, to), 1.0f, 0.02f) << "and there a tenth of a second later";
    }
}

// Keys drive the same virtual sticks; the stick they push moves the hand in
// the frame that reads the key, not the one after.
TEST(InputToPicture, AKeyMovesTheHandInTheFrameThatReadsIt) {
    const struct {
        const char* key;
        CellPos step;
    } cases[] = {{"d", {1, 0, 0}}, {"w", {0, 1, 0}}, {"s", {0, -1, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        halfway::sim::SessionOptions options;
        options.screenSize = Vec2{1200.0f, 800.0f};
        test::SimLevel level(Room(), {}, "test.level", options);
        ASSERT_TRUE(level);
        engine::Scene& scene = level.App().GetScene();
        engine::InputDevice& keyboard = scene.Input().AddDevice(engine::DeviceLayout::Keyboard, "Test Keyboard");
        const CellPos before = level.Left().currentHandPos;

        scene.Input().SetButton(keyboard, c.key, true);  // queued, read by the next frame
        level.App().Step();
        EXPECT_EQ(level.Left().currentHandPos, before + c.step);
        scene.Input().SetButton(keyboard, c.key, false);
        level.App().Step();
    }
}

// The window's own loop with a pad: the stick motion read by a frame's event
// poll moves the hand in the picture that same frame presents.
TEST(InputToPicture, APadStickReadByTheWindowLoopShowsInTheFrameItPresents) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    // The dummy window never has focus, and SDL drops pad input without it.
    SDL_SetHintWithPriority(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1", SDL_HINT_OVERRIDE);
    const halfway::LevelLoadResult loaded = halfway::ParseLevel(Room(), "test.level");
    ASSERT_TRUE(loaded) << loaded.error;
    engine::SdlOptions options;
    options.vsync = false;
    options.assets = HALFWAY_SOURCE_DIR "/assets";
    std::string error;
    auto backend = engine::SdlBackend::Create(options, error);
    ASSERT_NE(backend, nullptr) << error;
    engine::Scene& scene = backend->GetScene();
    const halfway::LevelData level = *loaded.level;
    scene.SetBuilder([&level](engine::Scene& s) { halfway::BuildSingleLevelScene(s, level); });
    scene.Load();
    constexpr float kDt = 1.0f / 60.0f;
    backend->Frame(kDt);  // the first frame also starts looking for pads

    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test Pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    backend->Frame(kDt);  // the pad is plugged in

    const engine::Camera* camera = engine::MainCamera(scene);
    ASSERT_NE(camera, nullptr);
    const auto leftHandAt = [&] { return LeftHandDrawn(backend->LastDrawList()); };
    const std::optional<Vec2> before = leftHandAt();
    ASSERT_TRUE(before);

    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    backend->Frame(kDt);
    const std::optional<Vec2> after = leftHandAt();
    ASSERT_TRUE(after);
    EXPECT_GT(after->x - before->x, 0.25f * camera->PixelsPerUnit()) << "on its way to the right, in this frame";
    EXPECT_NEAR(after->y, before->y, 1.0f);

    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    backend.reset();
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
}

}  // namespace
