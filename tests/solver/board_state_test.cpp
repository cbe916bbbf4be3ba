#include "sim/board_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/sim_level.h"
#include "engine/scene/scene_object.h"
#include "sim/state_store.h"

namespace {

const std::string kFixtures = HALFWAY_SOURCE_DIR "/tests/fixtures/levels/solver/";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Everything of the board a dump shows, and where the hands' objects stand.
nlohmann::json Board(test::SimLevel& level) {
    nlohmann::json dump = nlohmann::json::parse(level.Session().DumpState());
    const auto at = [](halfway::HandMovement& h) {
        const engine::Vec3 p = h.Owner().LocalPosition();
        return nlohmann::json::array({p.x, p.y, p.z});
    };
    return {{"layers", dump["layers"]},
            {"hands", dump["hands"]},
            {"buttons", dump["buttons"]},
            {"objects", {at(level.Left()), at(level.Right())}}};
}

}  // namespace

// Every board along the way is written, the play goes on, then each is put
// back: the level must look exactly as it did, and read back to the same bytes.
TEST(SolverBoardState, RestoresExactlyWhatItEncoded) {
    struct Case {
        std::string level;
        const char* script;
        const char* covers;
    };
    const std::string basePush =
        "name: base push\nleft: right 4\nright: right 3\nmap:\n"
        "#########\n#.......#\n#L.R....#\n#.......#\n#########\n";
    const Case cases[] = {
        {ReadFile(kFixtures + "push.level"), "right up\nleft right\nleft right\nleft up", "a block pushed three times"},
        {ReadFile(kFixtures + "door.level"), "left right\nleft down\nleft up\nright left\nleft right",
         "a hand on a toggle button, the door it opens"},
        {ReadFile(kFixtures + "cut.level"), "left right\nleft up\nleft up\nsettle\nleft right\nright left",
         "a cut: a hand left as a block, a door shut, an arm grown again"},
        {basePush, "left right\nleft right\nright up\nright left\nleft up", "the other hand's base pushed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.covers);
        test::SimLevel level(c.level);
        ASSERT_TRUE(level);
        halfway::sim::BoardState state(level.Board());
        std::vector<std::vector<std::uint8_t>> written(1);
        std::vector<nlohmann::json> seen{Board(level)};
        ASSERT_TRUE(state.Encode(written[0]));
        const auto script = halfway::sim::ParseScript(c.script, "script");
        ASSERT_TRUE(script) << script.error;
        for (const auto& command : script.commands) {
            level.Session().Run(command);
            seen.push_back(Board(level));
            written.emplace_back();
            ASSERT_TRUE(state.Encode(written.back()));
        }
        EXPECT_EQ(std::count(level.Sfx().begin(), level.Sfx().end(), "handNotMove"), 0)
            << "every line of the script is a real step";
        for (std::size_t i = written.size(); i-- > 0;) {
            state.Restore(written[i]);
            EXPECT_EQ(Board(level), seen[i]) << "board " << i;
            std::vector<std::uint8_t> again;
            ASSERT_TRUE(state.Encode(again));
            EXPECT_EQ(again, written[i]) << "board " << i;
        }
    }
}

TEST(SolverBoardState, WritesTheStartInAFewBytes) {
    // Nothing differs from the start; each hand is a base cell and two steps.
    test::SimLevel level(ReadFile(kFixtures + "around.level"));
    ASSERT_TRUE(level);
    halfway::sim::BoardState state(level.Board());
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(state.Encode(bytes));
    EXPECT_EQ(bytes.size(), 2u * (3 + 2 + 1) + 3);
}

// Grown step by step, or sized up front (one growth, straight to its full size).
TEST(SolverStateStore, KeepsEachBoardOnceAcrossGrowth) {
    for (const std::size_t reserve : {std::size_t{0}, std::size_t{60'000}}) {
        SCOPED_TRACE("reserved " + std::to_string(reserve));
        halfway::sim::StateStore store;
        if (reserve > 0) store.Reserve(reserve);
        // Mostly zeros and of many lengths, like boards; enough of them to fill
        // more than one block and grow the table many times.
        const auto board = [](std::uint32_t i) {
            std::vector<std::uint8_t> b(4 + i % 37, 0);
            for (std::size_t k = 0; k < 4; ++k) b[k] = static_cast<std::uint8_t>(i >> (8 * k));
            return b;
        };
        constexpr std::uint32_t kBoards = 60'000;
        for (std::uint32_t i = 0; i < kBoards; ++i) {
            const auto added = store.Insert(board(i), i / 2, static_cast<std::uint8_t>(i & 7));
            ASSERT_TRUE(added.inserted) << i;
            ASSERT_EQ(added.index, i);
        }
        EXPECT_GT(store.BoardBytes(), halfway::sim::StateStore::kBlockBytes);
        for (std::uint32_t i = 0; i < kBoards; i += 7) {
            const auto again = store.Insert(board(i), 0, 0);
            EXPECT_FALSE(again.inserted);
            EXPECT_EQ(again.index, i);
            const auto stored = store.Get(i);
            EXPECT_EQ(std::vector<std::uint8_t>(stored.begin(), stored.end()), board(i));
            EXPECT_EQ(store.Parent(i), i / 2);
            EXPECT_EQ(store.Move(i), i & 7);
        }
        EXPECT_EQ(store.Size(), kBoards);
        EXPECT_FALSE(store.Contains(std::vector<std::uint8_t>(40, 0xEE)));
        EXPECT_TRUE(store.Contains(board(12345)));
        // The table's untouched pages cost nothing; what is counted is at most a page a board more.
        EXPECT_LT(store.Bytes(), store.BoardBytes() + kBoards * (10 + 4096 / 8));
    }
}
