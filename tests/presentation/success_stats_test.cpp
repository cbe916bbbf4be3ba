// The success screen's line: steps against par, and the best kept per level.
#include "presentation/success_stats.h"

#include <gtest/gtest.h>

#include "common/sim_level.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/text_label.h"
#include "sim/sim_script.h"
#include "sim/sim_session.h"

namespace {

// The hands start two cells apart: two steps meet them, four with a detour.
const std::string kCorridor = test::LevelText("left: right 4\nright: left 4\npar: 2\n",
                                              "#########\n"
                                              "#.......#\n"
                                              "##L...R##\n"
                                              "#########\n");

std::string Play(halfway::sim::Session& game, const std::string& moves) {
    const auto parsed = halfway::sim::ParseScript(moves, "stats");
    EXPECT_TRUE(parsed) << parsed.error;
    for (const auto& c : parsed.commands) game.Run(c);
    const auto stats = game.Backend().GetScene().FindComponents<halfway::SuccessStats>();
    return stats.empty() || !stats.front()->label ? "" : stats.front()->label->text;
}

TEST(SuccessStats, ShowsStepsAgainstParAndKeepsTheFewestUnderItsKey) {
    const halfway::LevelLoadResult level = halfway::ParseLevel(kCorridor, "corridor.level");
    ASSERT_TRUE(level) << level.error;
    halfway::sim::Session game(std::vector<halfway::LevelData>{*level.level, *level.level});
    engine::PrefsStore& prefs = game.Backend().Prefs();
    const std::string key = halfway::SuccessStats::BestMovesKey(0);
    EXPECT_EQ(key, "lbm_0");

    // A detour first: up and back down, then across.
    EXPECT_EQ(Play(game, "wait 1\naccept\nwait 1.2\nleft up\nleft down\nleft right\nright left\nwait 2.6\n"),
              halfway::SuccessStats::Describe(4, 2, 4, false));
    EXPECT_EQ(prefs.GetInt(key), 4);

    // The next level, with a best of 3 stored already: two steps beat it.
    prefs.SetInt(halfway::SuccessStats::BestMovesKey(1), 3);
    EXPECT_EQ(Play(game, "accept\nwait 1.2\n"), "") << "a new level clears the line";
    EXPECT_EQ(Play(game, "left right\nright left\nwait 2.6\n"), halfway::SuccessStats::Describe(2, 2, 2, true));
    EXPECT_EQ(prefs.GetInt(halfway::SuccessStats::BestMovesKey(1)), 2);
    EXPECT_EQ(prefs.GetInt(key), 4) << "each level keeps its own";
    EXPECT_EQ(halfway::SuccessStats::Describe(2, 2, 2, true), "2 步 / 标准 2 步   新纪录！");
    EXPECT_EQ(halfway::SuccessStats::Describe(5, std::nullopt, 3, false), "5 步   最佳 3 步");
}

// A stored best that is no step count (a negative number, a string) is no
// record: the first solve shows as the best and replaces it.
TEST(SuccessStats, ABadStoredBestCountsAsNone) {
    const halfway::LevelLoadResult level = halfway::ParseLevel(kCorridor, "corridor.level");
    ASSERT_TRUE(level) << level.error;
    for (const bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "a string" : "a negative number");
        halfway::sim::Session game(std::vector<halfway::LevelData>{*level.level});
        engine::PrefsStore& prefs = game.Backend().Prefs();
        const std::string key = halfway::SuccessStats::BestMovesKey(0);
        if (asText)
            prefs.SetString(key, "fast");
        else
            prefs.SetInt(key, -3);
        EXPECT_EQ(Play(game, "wait 1\naccept\nwait 1.2\nleft right\nright left\nwait 2.6\n"),
                  halfway::SuccessStats::Describe(2, 2, 2, false));
        EXPECT_EQ(prefs.GetInt(key), 2);
    }
}

}  // namespace
