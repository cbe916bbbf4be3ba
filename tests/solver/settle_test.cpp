// The search runs a board's frames until the rules are done with it, and no
// further: the waits it sees are the rules' own timings.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "board/game_context.h"
#include "board/level.h"
#include "hands/hand_movement.h"
#include "sim/board_expander.h"
#include "solver/replay.h"

namespace {

using halfway::sim::BoardExpander;
using halfway::sim::SolveOptions;

constexpr std::uint8_t kLeft = 2;
constexpr std::uint8_t kRight = 3;
constexpr std::uint8_t kUp = 0;

bool AtRest(BoardExpander& ex) {
    halfway::Level& level = ex.Board();
    return halfway::GameContext::Of(ex.GetScene()).levelController.controlsEnabled && level.handLeft->CutSettled() &&
           level.handRight->CutSettled();
}

}  // namespace

TEST(Settle, TheSearchWaitsExactlyAsLongAsTheCutTakes) {
    struct Case {
        const char* file;
        std::vector<std::uint8_t> moves;  // the last one sets the cut going
        float seconds;                    // what the rules take to finish it
    };
    // cut.level: the arm base, first cell, (3,1), C, b is cut at C; the two
    // cells between the cut and the base go 0.2 s apart. first-cell-cut: a
    // hand that never moved loses its hand, and controls wait 2 s.
    for (const Case& c : {Case{"cut.level", {kRight, kUp, kUp}, 0.4f},
                          Case{"first-cell-cut.level", {halfway::sim::kRightHand | kLeft}, 2.0f}}) {
        SCOPED_TRACE(c.file);
        const halfway::LevelData level = test::LoadLevel(test::kSolverFixtures + c.file);
        const SolveOptions options;
        BoardExpander ex(level, options);
        ASSERT_EQ(ex.Settle(), 0) << "the start is at rest";
        std::vector<std::uint8_t> start;
        std::vector<std::uint8_t> root;
        ASSERT_TRUE(ex.Begin(start, root));
        for (std::size_t i = 0; i < c.moves.size(); ++i) {
            ASSERT_TRUE(ex.Try(c.moves[i])) << "move " << i;
            if (i + 1 < c.moves.size()) {
                ASSERT_EQ(ex.Settle(), 0) << "move " << i;
            }
        }
        ASSERT_FALSE(AtRest(ex)) << "the cut is under way";
        const int frames = ex.Settle();
        ASSERT_GT(frames, 0);
        EXPECT_TRUE(AtRest(ex));
        const int expected = static_cast<int>(std::lround(c.seconds / options.frameTime));
        EXPECT_NEAR(frames, expected, 1) << "frames of " << options.frameTime << " s";
        std::vector<std::uint8_t> board;
        EXPECT_EQ(ex.Outcome(frames, board), halfway::sim::TryKind::Board);
    }
}
