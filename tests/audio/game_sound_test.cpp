// Sound through the whole game scene: what is heard in play, the music's
// fades at a level's end, the mute from the keyboard, a pad and the menu,
// and the volume sliders writing their store keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "common/quiet_log.h"
#include "level_format/level_file.h"
#include "sim/sim_script.h"
#include "sim/sim_session.h"

namespace {

using Json = nlohmann::json;

// A walled corridor with one hand at each end and three cells between them, so a single move by
// each hand finishes the level.
halfway::LevelData Corridor(const std::string& name) {
    const auto loaded = halfway::ParseLevel(
        "name: " + name + "\nleft: right 3\nright: left 3\nmap:\n#######\n#L...R#\n#######\n", name + ".level");
    EXPECT_TRUE(loaded) << loaded.error;
    return *loaded.level;
}

class GameSound : public testing::Test {
protected:
    // Leaves the session in play on the first level, the point from which each test starts.
    GameSound() : session_(std::vector<halfway::LevelData>{Corridor("A"), Corridor("B")}) {
        Run("wait 1\naccept\nwait 1.2");
    }
    void Run(std::string_view script) {
        const auto parsed = halfway::sim::ParseScript(script, "sound-test");
        // A script that does not parse fails the test and runs none of its commands.
        ASSERT_TRUE(parsed) << parsed.error;
        for (const auto& c : parsed.commands) session_.Run(c);
    }
    // Dumps and parses the state anew on each call, so a check made after Run sees what that
    // script did.
    Json Game() { return Json::parse(session_.DumpState())["game"]; }
    Json Audio() { return Game()["audio"]; }
    bool Heard(const std::string& clip) {
        // Kept in a local because begin and end must come from the same object, and each Audio()
        // call builds a new one.
        const Json played = Audio()["played"];
        return std::find(played.begin(), played.end(), clip) != played.end();
    }

    // Declared before session_, so it is built first and destroyed last.
    test::QuietLog quiet_;
    halfway::sim::Session session_;
};

TEST_F(GameSound, PlayIsHeardAndTheMusicDipsAtALevelsEnd) {
    EXPECT_TRUE(Heard("woosh")) << "the level slid in";
    EXPECT_NEAR(Audio()["music"].get<double>(), 1.0, 1e-3);
    Run("left right\nright left");
    EXPECT_TRUE(Heard("handMove"));
    EXPECT_TRUE(Heard("endingClap")) << "the hands met";
    // Just over the one second that the fade to 0.2 takes.
    Run("wait 1.05");
    EXPECT_NEAR(Audio()["music"].get<double>(), 0.2, 1e-3);
    EXPECT_TRUE(Heard("endingJingle"));
    Run("wait 1.6");  // half a second after the jingle, a second to come back
    EXPECT_NEAR(Audio()["music"].get<double>(), 1.0, 1e-3);
}

TEST_F(GameSound, MuteFromTheKeyThePadAndTheMenu) {
    Run("key m");
    EXPECT_TRUE(Audio()["muted"].get<bool>());
    Run("pad rb");
    EXPECT_FALSE(Audio()["muted"].get<bool>());
    // Escape opens the menu, two steps right reach the mute button and enter presses it. The key
    // muted and the pad unmuted, so this third toggle ends muted.
    Run("key escape\nkey rightArrow\nkey rightArrow\nkey enter");
    EXPECT_TRUE(Audio()["muted"].get<bool>()) << "the menu's mute button";
    EXPECT_EQ(Game()["menu"]["buttons"]["Mute"]["label"], "unmute: M");
}

TEST_F(GameSound, VolumeSlidersWriteTheirKeys) {
    EXPECT_NEAR(Game()["prefs"]["sfx_vol"]["float"].get<double>(), 0.7, 1e-5) << "first-run default";
    EXPECT_NEAR(Game()["prefs"]["_Vol"]["float"].get<double>(), 0.8, 1e-5);
    Run("key escape");
    for (int i = 0; i < 3; ++i) Run("key downArrow");
    // Stops here if another item is selected, since the left arrow would then act on the wrong
    // control.
    ASSERT_EQ(Game()["menu"]["selected"], "MasterVolume");
    Run("key leftArrow\nframes 2");
    // One press lowers the slider by a tenth, from 0.8 to 0.7.
    EXPECT_NEAR(Game()["prefs"]["_Vol"]["float"].get<double>(), 0.7, 1e-5);
}

}  // namespace
