// Every shipped level played in one launch, from the title through each
// success screen to the end title and the start of a new run, with the
// solver's solutions as the player's moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/quiet_log.h"
#include "common/shipped_game.h"
#include "sim/sim_script.h"
#include "sim/sim_session.h"

namespace {

using Json = nlohmann::json;

TEST(PlayThrough, EveryShippedLevelFromTheTitleToANewRun) {
    test::QuietLog quiet;
    const test::ShippedGame shipped = test::LoadShippedGame();
    ASSERT_FALSE(shipped.levels.empty());
    const auto& levels = shipped.levels;
    const auto& solutions = shipped.solutions;

    halfway::sim::Session game(levels);
    auto run = [&](const std::string& script) {
        const auto parsed = halfway::sim::ParseScript(script, "play-through");
        ASSERT_TRUE(parsed) << parsed.error;
        for (const auto& c : parsed.commands) game.Run(c);
    };
    auto state_ = [&] { return Json::parse(game.DumpState())["game"]; };

    run("wait 1\naccept\nwait 1.2");
    const int count = static_cast<int>(levels.size());
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE("level " + std::to_string(i) + " " + levels[i].name);
        ASSERT_EQ(state_()["texts"]["levelText"], std::to_string(i) + " - " + levels[i].name);
        run(solutions[static_cast<std::size_t>(i)] + "\nsettle\nwait 2.5");
        const Json s = state_();
        // After the last level the settle runs on into the end title, whose
        // restart prompt clears the ticks.
        const auto shown = s["shown"].get<std::vector<std::string>>();
        ASSERT_EQ(s["prefs"]["currentLevel"]["int"], i + 1);
        if (i + 1 < count) {
            ASSERT_NE(std::find(shown.begin(), shown.end(), "successScreen"), shown.end()) << "the hands met";
            ASSERT_TRUE(s["ticks"][static_cast<std::size_t>(i)].get<bool>());
        }
        if (i + 1 < count) run("accept\nwait 1.2");
    }
    run("wait 3.6");
    EXPECT_EQ(state_()["texts"]["titleScreenTitle"], "谢谢游玩！");
    EXPECT_TRUE(state_()["hasCompletedGame"].get<bool>());
    run("wait 5.2\naccept\nwait 1.2");
    const Json s = state_();
    EXPECT_EQ(s["texts"]["levelText"], "0 - " + levels[0].name);
    EXPECT_EQ(s["prefs"]["currentLevel"]["int"], 0);
    EXPECT_TRUE(s["levelFullyLoaded"].get<bool>());
}

}  // namespace
