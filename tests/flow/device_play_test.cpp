// The first three levels played with one kind of device only: a gamepad,
// the keyboard, or touch (the on-screen sticks and taps), from the title.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "common/quiet_log.h"
#include "level_format/level_file.h"
#include "level_format/level_list.h"
#include "sim/sim_script.h"
#include "sim/sim_session.h"
#include "sim/solver.h"

namespace {

using Json = nlohmann::json;

enum class Device { Gamepad, Keyboard, Touch };

// Screen pixels (top-left origin) of the on-screen sticks' centres at 1200x800.
constexpr float kLeftStickX = 134.0f;
// The sticks mirror each other: 1200 - 134 = 1066.
constexpr float kRightStickX = 1066.0f;
// The same 134 pixels up from the bottom edge: 800 - 134 = 666.
constexpr float kStickY = 666.0f;

// The left hand uses WASD, where anything but up, down or left falls through to "d". The right
// hand builds the arrow key's name from the direction, so "up" gives "upArrow".
std::string KeyFor(bool left, const std::string& dir) {
    if (left) return dir == "up" ? "w" : dir == "down" ? "s" : dir == "left" ? "a" : "d";
    return dir + "Arrow";
}

// One solver line ("left right") as the device would make it.
std::string Translate(const std::string& line, Device device) {
    std::istringstream in(line);
    std::string hand, dir;
    in >> hand >> dir;
    // Lines that do not begin with a hand carry no direction to translate, so they pass through
    // unchanged for every device.
    if (hand != "left" && hand != "right") return line;  // settle and the like
    const bool left = hand == "left";
    switch (device) {
        case Device::Gamepad:
            return line;
        case Device::Keyboard:
            return "key " + KeyFor(left, dir);
        case Device::Touch: {
            const float x = left ? kLeftStickX : kRightStickX;
            const float dx = dir == "left" ? -40.0f : dir == "right" ? 40.0f : 0.0f;
            const float dy = dir == "up" ? -40.0f : dir == "down" ? 40.0f : 0.0f;  // screen y grows down
            // The drag starts at the stick's centre and ends 40 pixels away along one axis. "left
            // right" becomes a drag from 134,666 to 174,666, and "right up" one from 1066,666 to
            // 1066,626.
            return "drag " + std::to_string(x) + " " + std::to_string(kStickY) + " " + std::to_string(x + dx) + " " +
                   std::to_string(kStickY + dy) + " 4";
        }
    }
    // Each device returns inside the switch, so this is reached just for a value outside the enum.
    return line;
}

// Gives the press that leaves the title or a success screen. Touch uses the script's own accept
// command rather than a drag.
std::string Continue(Device device) {
    switch (device) {
        case Device::Gamepad:
            return "pad start";
        case Device::Keyboard:
            return "key enter";
        case Device::Touch:
            return "accept";
    }
    return "";
}

class DevicePlay : public testing::TestWithParam<Device> {};

TEST_P(DevicePlay, TheFirstThreeLevelsWithOneDeviceOnly) {
    test::QuietLog quiet;
    const auto list = halfway::LoadLevelList(HALFWAY_SOURCE_DIR "/levels/levels.txt");
    ASSERT_TRUE(list) << list.error;
    std::vector<halfway::LevelData> levels;
    std::vector<std::string> scripts;
    for (const auto& entry : list.levels) {
        const auto loaded = halfway::LoadLevelFile(entry.path.string());
        ASSERT_TRUE(loaded) << loaded.error;
        levels.push_back(*loaded.level);
        // All levels are loaded, because the game gets the whole list and the last check reads
        // levels[3], but the solver runs on the first three alone.
        if (scripts.size() < 3) {
            const auto solved = halfway::sim::Solve(*loaded.level);
            ASSERT_TRUE(solved.solvable);
            std::string script;
            std::istringstream lines(solved.Script());
            // Every translated line ends in a newline, so the "settle" appended later starts a
            // line of its own.
            for (std::string line; std::getline(lines, line);) script += Translate(line, GetParam()) + "\n";
            scripts.push_back(script);
        }
    }

    halfway::sim::Session game(levels);
    // ASSERT_TRUE returns from the enclosing function, here the lambda, so a script that does not
    // parse is reported but the test body goes on to its next check.
    auto run = [&](const std::string& script) {
        const auto parsed = halfway::sim::ParseScript(script, "device-play");
        ASSERT_TRUE(parsed) << parsed.error << "\n" << script;
        for (const auto& c : parsed.commands) game.Run(c);
    };
    run("wait 1\n" + Continue(GetParam()) + "\nframes 2\nwait 1.2");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("level " + std::to_string(i));
        // The caption joins the zero-based index and the level's name, which proves that the
        // previous round's press led to this level and not past it.
        ASSERT_EQ(Json::parse(game.DumpState())["game"]["texts"]["levelText"],
                  std::to_string(i) + " - " + levels[static_cast<std::size_t>(i)].name);
        run(scripts[static_cast<std::size_t>(i)] + "settle\nwait 2.5");
        const Json g = Json::parse(game.DumpState())["game"];
        // The save holds the next level to play, so solving level 0 stores 1.
        ASSERT_EQ(g["prefs"]["currentLevel"]["int"], i + 1) << "solved";
        run(Continue(GetParam()) + "\nframes 2\nwait 1.2");
    }
    // The press after the third level must bring up the fourth, which is not played. The level
    // list therefore needs at least four entries.
    EXPECT_EQ(Json::parse(game.DumpState())["game"]["texts"]["levelText"], "3 - " + levels[3].name);
}

// The lambda turns each parameter into a readable test name suffix, such as Keyboard; without it
// the three runs would be numbered 0 to 2. GoogleTest wants these suffixes unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(Devices, DevicePlay, testing::Values(Device::Gamepad, Device::Keyboard, Device::Touch),
                         [](const testing::TestParamInfo<Device>& info) {
                             return info.param == Device::Gamepad    ? std::string("Gamepad")
                                    : info.param == Device::Keyboard ? std::string("Keyboard")
                                                                     : std::string("Touch");
                         });

}  // namespace
