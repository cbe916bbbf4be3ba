// The whole game under input no player means: a window shrunk to one pixel,
// frames of an hour, a thousand key presses in one frame, every pad button
// at once. It must keep playing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/quiet_log.h"
#include "engine/input/input_device.h"
#include "engine/input/input_system.h"
#include "engine/render/scene_renderer.h"
#include "level_format/level_file.h"
#include "sim/sim_script.h"
#include "sim/sim_session.h"

namespace {

halfway::LevelData Corridor() {
    return *halfway::ParseLevel("name: A\nleft: right 3\nright: left 3\nmap:\n#######\n#L...R#\n#######\n", "a.level")
                .level;
}

TEST(HostileInput, TheGameKeepsPlayingThroughAbuse) {
    test::QuietLog quiet;
    halfway::sim::Session game(std::vector<halfway::LevelData>{Corridor(), Corridor()});
    auto run = [&](const char* script) {
        for (const auto& c : halfway::sim::ParseScript(script, "t").commands) game.Run(c);
    };
    engine::Scene& scene = game.Backend().GetScene();
    run("wait 1\naccept\nwait 1.2");

    // A window of one pixel, then none at all.
    for (const engine::Vec2 size : {engine::Vec2{1, 1}, engine::Vec2{0, 0}}) {
        engine::PrepareScreen(scene, size);
        scene.Frame(1.0f / 60.0f);
        engine::DrawList list;
        engine::BuildDrawList(scene, list);
    }
    engine::PrepareScreen(scene, {1200, 800});

    // Frames of five seconds and of an hour.
    scene.Frame(5.0f);
    scene.Frame(3600.0f);

    // A thousand presses and releases of the move keys in one frame.
    engine::InputSystem& input = scene.Input();
    engine::InputDevice& keys = input.AddDevice(engine::DeviceLayout::Keyboard, "Mashed");
    for (int i = 0; i < 1000; ++i) {
        input.SetButton(keys, i % 2 ? "d" : "leftArrow", true);
        input.SetButton(keys, i % 2 ? "d" : "leftArrow", false);
    }
    scene.Frame(1.0f / 60.0f);
    // Every pad button down at once, then up.
    engine::InputDevice& pad = input.AddDevice(engine::DeviceLayout::Gamepad, "Everything");
    for (const auto& c : pad.Controls()) {
        if (c->Type() == engine::ControlType::Button) input.SetButton(pad, c->Name(), true);
    }
    run("frames 3");
    for (const auto& c : pad.Controls()) {
        if (c->Type() == engine::ControlType::Button) input.SetButton(pad, c->Name(), false);
    }
    input.RemoveDevice(pad);
    run("frames 3");
    // The pad's Back among them opened the menu; close it as a player would.
    if (nlohmann::json::parse(game.DumpState())["game"]["menu"]["open"].get<bool>()) run("key escape\nframes 2");

    // Still a game: the hands can still meet and the flow goes on.
    run("restart\nwait 2.5\nleft right\nleft right\nright left\nwait 2.6");
    const auto g = nlohmann::json::parse(game.DumpState())["game"];
    EXPECT_EQ(g["prefs"]["currentLevel"]["int"], 1);
}

}  // namespace
