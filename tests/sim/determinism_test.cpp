// The same script gives the same board at 30, 60, 120 and 240 frames a
// second, and exactly the same state, frame for frame, when run twice.
// Scripts keep a frame or more of slack round every timing they rely on.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/quiet_log.h"
#include "common/shipped_game.h"
#include "level_format/level_file.h"
#include "sim/sim_script.h"
#include "sim/sim_session.h"
#include "sim/solver.h"

namespace {

using Json = nlohmann::json;

constexpr float kFrameRates[] = {30.0f, 60.0f, 120.0f, 240.0f};

halfway::sim::SessionOptions AtFrameRate(float fps) {
    halfway::sim::SessionOptions options;
    options.frameTime = 1.0f / fps;
    return options;
}

void RunScript(halfway::sim::Session& session, const std::string& script) {
    const auto parsed = halfway::sim::ParseScript(script, "determinism");
    ASSERT_TRUE(parsed) << parsed.error;
    for (const auto& c : parsed.commands) session.Run(c);
}

// The state without the clock: what the player sees of the board and the game.
Json WithoutClock(Json state) {
    state.erase("frame");
    state.erase("time");
    if (state.contains("game")) state["game"].erase("totalRunTime");
    return state;
}

struct LevelCase {
    const char* file;
    // Played after the solver's solution (a tail that undoes into, through
    // and out of the rules this level is about).
    const char* extra;
};

// Levels with pushes, buttons, doors and cuts; each script mixes the solution,
// undos, a restart and held sticks (0.6 s of holding is three moves at a 0.25 s
// repeat, at every frame rate).
const LevelCase kLevels[] = {
    {"levels/04-hold.level", "undo\nundo\nsettle\nrestart\nsettle"},
    {"levels/08-cut.level", "undo\nundo\nundo\nsettle\nstick left 1 0\nwait 0.6\nstick left 0 0\nwait 0.3\nsettle"},
    {"levels/12-crush.level", "restart\nsettle\nstick right 0 1\nwait 0.6\nstick right 0 0\nwait 0.3\nundo\nsettle"},
    {"levels/19-cut-the-retreat.level",
     "undo\nundo\nundo\nundo\nsettle\nstick right -1 0\nwait 0.6\nstick right 0 0\nsettle"},
    {"tests/fixtures/levels/move-house.level",
     "undo\nsettle\nstick left 0 -1\nwait 0.6\nstick left 0 0\nwait 0.3\nrestart\nsettle"},
};

TEST(Determinism, ALevelScriptEndsOnTheSameBoardAtEveryFrameRateAndTwiceInARow) {
    test::QuietLog quiet;
    for (const LevelCase& c : kLevels) {
        SCOPED_TRACE(c.file);
        const auto loaded = halfway::LoadLevelFile(std::string(HALFWAY_SOURCE_DIR "/") + c.file);
        ASSERT_TRUE(loaded) << loaded.error;
        std::string script;
        {
            const auto solved = halfway::sim::Solve(*loaded.level);
            ASSERT_TRUE(solved.solvable);
            script = solved.Script() + "\nsettle\n" + c.extra;
        }
        auto play = [&](float fps) {
            halfway::sim::Session session(*loaded.level, AtFrameRate(fps));
            RunScript(session, script);
            return Json::parse(session.DumpState());
        };
        const Json at60 = play(60.0f);
        EXPECT_EQ(play(60.0f), at60) << "the same script ran twice";
        for (const float fps : kFrameRates) {
            SCOPED_TRACE(std::to_string(static_cast<int>(fps)) + " fps");
            EXPECT_EQ(WithoutClock(play(fps)), WithoutClock(at60));
        }
    }
}

TEST(Determinism, TheWholeGameEndsInTheSameStateAtEveryFrameRateAndTwiceInARow) {
    test::QuietLog quiet;
    const test::ShippedGame shipped = test::LoadShippedGame();
    ASSERT_GE(shipped.levels.size(), 3u);
    // The title, three levels with their success screens, a pause menu opened
    // and closed, and the fourth level begun.
    std::string script = "wait 1\naccept\nwait 1.2\n";
    for (std::size_t i = 0; i < 3; ++i) script += shipped.solutions[i] + "\nsettle\nwait 2.5\naccept\nwait 1.2\n";
    script += "pad start\nwait 0.7\npad east\nwait 0.7\nleft right\nundo\nsettle";

    auto play = [&](float fps) {
        halfway::sim::Session session(shipped.levels, AtFrameRate(fps));
        RunScript(session, script);
        return Json::parse(session.DumpState());
    };
    const Json at60 = play(60.0f);
    ASSERT_EQ(at60["game"]["currentLevel"], 3);
    EXPECT_EQ(play(60.0f), at60) << "the same script ran twice";
    for (const float fps : kFrameRates) {
        SCOPED_TRACE(std::to_string(static_cast<int>(fps)) + " fps");
        EXPECT_EQ(WithoutClock(play(fps)), WithoutClock(at60));
    }
}

}  // namespace
