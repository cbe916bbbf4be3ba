/*
 * Plays script lines on a small level and checks the session from outside, by the JSON it dumps,
 * its frame counter and the log. Both tests use the same map, where the hands face each other
 * along one row. Frame counts carry on from one Run to the next, so an expected count depends on
 * the commands before it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/quiet_log.h"
#include "common/sim_level.h"

namespace {

constexpr const char* kFacing =
    "name: facing\nleft: right 3\nright: left 3\nmap:\n"
    "#######\n"
    "#.....#\n"
    "#L...R#\n"
    "#.....#\n"
    "#######\n";

}  // namespace

TEST(SimSession, StateLineDescribesTheBoard) {
    test::SimLevel level(kFacing);
    ASSERT_TRUE(level);
    level.Run("left right\nright left");
    const nlohmann::json state = nlohmann::json::parse(level.Session().DumpState());
    EXPECT_EQ(state["frame"], 5) << "the first frame plus two frames per push";
    EXPECT_TRUE(state["complete"]);
    EXPECT_EQ(state["snapshots"], 4);
    EXPECT_EQ(state["sfx"], nlohmann::json({"handMove", "endingClap", "handMove"}));
    EXPECT_EQ(state["events"], nlohmann::json({"LevelController.LevelComplete"}));
    EXPECT_EQ(state["hands"]["left"]["pos"], nlohmann::json({3, 2}));
    // The cell of the last step, 3 2, is also the hand's pos.
    EXPECT_EQ(state["hands"]["left"]["steps"], nlohmann::json({{1, 2, 1, 0}, {2, 2, 1, 0}, {3, 2, 1, 0}}));
    EXPECT_EQ(state["hands"]["right"]["length"], 2);
    EXPECT_EQ(state["flags"]["controlsEnabled"], true);

    const auto& hand = state["layers"]["hand"];
    // Fatal, since indexing a const json array past its end is undefined.
    ASSERT_EQ(hand.size(), 5u);
    // A list made only of pairs led by a string becomes a JSON object; {3, 2} above becomes an
    // array.
    EXPECT_EQ(hand[0], nlohmann::json({{"x", 1}, {"y", 2}, {"tile", "handBaseR"}, {"rot", 0}}));
    EXPECT_EQ(hand[2], nlohmann::json({{"x", 3}, {"y", 2}, {"tile", "clasp"}, {"rot", 90}}));
    for (std::size_t i = 1; i < hand.size(); ++i) EXPECT_LE(hand[i - 1]["x"], hand[i]["x"]) << "sorted by x";
    EXPECT_EQ(state["layers"]["element"].size(), 20u) << "the walls round a 7 by 5 room";
}

TEST(SimSession, KeysUndoAndSettle) {
    test::QuietLog log;
    test::SimLevel level(kFacing);
    ASSERT_TRUE(level);
    const auto frame = [&] { return level.App().GetScene().Time().FrameCount(); };
    level.Run("key e");
    // The first frame and two for the key; undo and restart then add four.
    EXPECT_EQ(frame(), 3);
    level.Run("undo\nrestart");
    EXPECT_EQ(frame(), 7) << "each press is a frame down and a frame up";
    level.Run("key nosuchkey");
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"sim: there is no key or button \"nosuchkey\" to press."});
    level.Run("left up\nsettle");
    EXPECT_FALSE(level.App().GetScene().HasPendingWork()) << "the length label's punch has run out";
    // Read after settling, so the frames settle took stay out of the count for one second at 60 a
    // second.
    const auto before = frame();
    level.Run("wait 1");
    EXPECT_EQ(frame() - before, 60);
}
