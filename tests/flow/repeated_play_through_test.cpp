// Ten complete play-throughs in one launch, from the title through every level
// and the end title into the next run: each finishes the same way, and the
// heap after the tenth is where it was after the second.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/heap.h"
#include "common/quiet_log.h"
#include "common/shipped_game.h"
#include "engine/log/log.h"
#include "sim/sim_script.h"
#include "sim/sim_session.h"

namespace {

using Json = nlohmann::json;

constexpr int kRuns = 10;
// Allocator and container slack; nothing that grows run by run.
constexpr std::ptrdiff_t kSlackBytes = 256 * 1024;

TEST(RepeatedPlayThrough, TenRunsInOneLaunchKeepTheHeapFlat) {
    test::QuietLog quiet;
    const test::ShippedGame shipped = test::LoadShippedGame();
    ASSERT_FALSE(shipped.levels.empty());
    const int count = static_cast<int>(shipped.levels.size());

    halfway::sim::Session game(shipped.levels);
    auto run = [&](const std::string& script) {
        const auto parsed = halfway::sim::ParseScript(script, "repeated-play-through");
        ASSERT_TRUE(parsed) << parsed.error;
        for (const auto& c : parsed.commands) game.Run(c);
    };
    auto gameState = [&] { return Json::parse(game.DumpState())["game"]; };

    std::vector<std::ptrdiff_t> heapAfterRun;
    std::vector<std::size_t> logLinesAfterRun;
    run("wait 1\naccept\nwait 1.2");
    for (int r = 0; r < kRuns; ++r) {
        SCOPED_TRACE("run " + std::to_string(r + 1));
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(gameState()["currentLevel"], i);
            run(shipped.solutions[static_cast<std::size_t>(i)] + "\nsettle\nwait 2.5");
            ASSERT_EQ(gameState()["prefs"]["currentLevel"]["int"], i + 1) << "level " << i << " was not finished";
            if (i + 1 < count) run("accept\nwait 1.2");
        }
        run("wait 3.6");
        ASSERT_TRUE(gameState()["hasCompletedGame"].get<bool>());
        run("wait 5.2\naccept\nwait 1.2");  // the end title's prompt starts the next run
        ASSERT_EQ(gameState()["prefs"]["currentLevel"]["int"], 0);
        game.ForgetRecorded();  // the sim's record of what it heard, not the game's
        heapAfterRun.push_back(static_cast<std::ptrdiff_t>(test::LiveHeapBytes()));
        logLinesAfterRun.push_back(engine::Log::Lines().size());
    }

    std::printf("heap after each run (bytes):");
    for (const std::ptrdiff_t h : heapAfterRun) std::printf(" %td", h);
    std::printf("\n");
    // The first run fills caches and pools once; from the second on nothing may grow.
    EXPECT_LT(heapAfterRun.back() - heapAfterRun[1], kSlackBytes);
    EXPECT_EQ(logLinesAfterRun.back(), logLinesAfterRun[1]) << "the log grows run by run";
}

}  // namespace
