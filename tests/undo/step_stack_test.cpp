/*
 * Checks undo and restart by scripting moves into a simulated level and comparing the board before
 * and after. Each test builds its own SimLevel, feeds Run one command per line of text, and reads
 * back tiles, hands, sounds and the snapshot list. That list already holds two entries before the
 * first move, so the expected sizes are the moves still in force plus two. Where whole boards are
 * compared, Capture takes them at chosen moments and they are matched after the undo or restart.
 */
#include <gtest/gtest.h>

#include "board/game_context.h"
#include "common/sim_level.h"
#include "engine/prefs/prefs_store.h"
#include "flow/level_controller.h"
#include "flow/save_load_data.h"
#include "input/generic_pause_menu_controller.h"

using Strings = std::vector<std::string>;
using engine::CellPos;
using halfway::LevelController;

namespace {

// Cells count from the bottom left corner, with y growing upwards: t is at (3,1) and A at (5,4).
// The left hand starts one cell beyond L in its given direction, at (1,2), so right, down, right
// brings it onto t.
constexpr const char* kRoom =
    "name: room\nleft: up 4\nright: up 3\nbutton t: toggle A\nmap:\n"
    "########\n"
    "#....A.#\n"
    "#......#\n"
    "#......#\n"
    "#L.t..R#\n"
    "########\n";

// Equality covers the three tile layers and both arms' step lists. Button flags, sounds and the
// snapshot list are outside it, so tests that care about those check them separately.
struct Board {
    engine::GridCells hands, elements, buttons;
    halfway::PosDirList left, right;
    bool operator==(const Board&) const = default;
};

// The values fill Board by position, so their order must follow its fields; swapped layers of the
// same type would still compile.
Board Capture(test::SimLevel& level) {
    return {level.Board().handTilemap->Cells(), level.Board().elementTilemap->Cells(),
            level.Board().buttonTilemap->Cells(), level.Left().posDirSteps, level.Right().posDirSteps};
}

}  // namespace

TEST(StepStack, AtTheStartUndoIsSilentAndRestartOnlySounds) {
    test::SimLevel level(kRoom);
    ASSERT_TRUE(level);
    const Board start = Capture(level);
    level.Run("undo");
    EXPECT_TRUE(level.Sfx().empty());
    level.Run("restart");
    EXPECT_EQ(level.Sfx(), Strings{"restart"});
    EXPECT_EQ(Capture(level), start);
    EXPECT_EQ(level.Stack().snapshots.size(), 2u);
}

TEST(StepStack, UndoPutsBackEveryTurnAndTheListShrinks) {
    test::SimLevel level(kRoom);
    ASSERT_TRUE(level);
    std::vector<Board> boards{Capture(level)};
    for (const char* step : {"left up", "left right", "left up", "right left"}) {
        level.Run(step);
        boards.push_back(Capture(level));
    }
    // Two entries from the start plus four moves.
    ASSERT_EQ(level.Stack().snapshots.size(), 6u);
    // boards[4] is the position now on screen, so the first undo must land on boards[3] and the
    // fourth on boards[0], the start.
    for (int i = 3; i >= 0; --i) {
        level.Run("undo");
        EXPECT_EQ(Capture(level), boards[static_cast<std::size_t>(i)]) << "after undoing back to " << i;
    }
    EXPECT_EQ(std::count(level.Sfx().begin(), level.Sfx().end(), "undo"), 4);
    EXPECT_TRUE(halfway::GameContext::Of(level.App().GetScene()).levelController.hasUndoedThisGame);
}

TEST(StepStack, RestartKeepsTwoEntriesAndStepsAfterUndoNeverAlterTheRecords) {
    test::SimLevel level(kRoom);
    ASSERT_TRUE(level);
    const Board start = Capture(level);
    level.Run("left up\nleft up\nright left");
    level.Run("restart");
    EXPECT_EQ(Capture(level), start);
    EXPECT_EQ(level.Stack().snapshots.size(), 2u);
    EXPECT_TRUE(halfway::GameContext::Of(level.App().GetScene()).levelController.hasRestartedThisGame);
    EXPECT_TRUE(halfway::GameContext::Of(level.App().GetScene()).levelController.hasUndoedThisGame)
        << "a restart goes through an undo";
    EXPECT_EQ(level.Sfx().back(), "restart");
    EXPECT_EQ(std::count(level.Sfx().begin(), level.Sfx().end(), "undo"), 0) << "the restart's undo is silent";

    level.Run("left up");
    EXPECT_EQ(level.Stack().snapshots.size(), 3u);
    level.Run("undo");
    EXPECT_EQ(Capture(level), start);
    // Takes a different route from the same start, so new records replace the undone ones before
    // both moves are taken back.
    level.Run("left right\nleft up\nundo\nundo");
    EXPECT_EQ(Capture(level), start) << "the stored start was not touched by later play";
}

TEST(StepStack, RefusedWhilePausedOrAfterTheLevelIsComplete) {
    test::SimLevel level(
        "name: facing\nleft: right 3\nright: left 3\nmap:\n#######\n#.....#\n#L...R#\n#.....#\n#######\n");
    ASSERT_TRUE(level);
    level.Run("left up");
    halfway::GameContext::Of(level.App().GetScene()).genericPauseMenuController.menuIsOpen = true;
    level.Run("undo\nrestart");
    EXPECT_EQ(level.Left().currentHandPos, (CellPos{2, 3})) << "the menu swallows both";
    halfway::GameContext::Of(level.App().GetScene()).genericPauseMenuController.menuIsOpen = false;
    // With the menu closed, undo takes the left hand from (2,3) back to (2,2); the two moves after
    // it then bring the hands together and finish the level.
    level.Run("undo\nleft right\nright left");
    ASSERT_TRUE(level.Complete());
    halfway::GameContext::Of(level.App().GetScene()).levelController.controlsEnabled =
        false;  // as the level flow does on completion
    const auto count = level.Stack().snapshots.size();
    level.Run("undo\nrestart");
    EXPECT_EQ(level.Stack().snapshots.size(), count) << "nothing is undone";
    EXPECT_EQ(level.Sfx().back(), "restart") << "the restart key still sounds";
}

TEST(StepStack, UndoOntoAHandOnAToggleButtonDoesNotToggleAgain) {
    test::SimLevel level(kRoom);
    ASSERT_TRUE(level);
    level.Run("left right\nleft down\nleft right");  // onto t at (3,1): door A opens
    ASSERT_EQ(level.ButtonTile(5, 4), "doorOpen");
    level.Run("left up");  // off again
    // Puts the hand back on t. If that counted as a new press, the toggle would flip again and
    // door A would close.
    level.Run("undo");
    EXPECT_EQ(level.ButtonTile(3, 1), "buttonTogglePressed");
    EXPECT_EQ(level.ButtonTile(5, 4), "doorOpen") << "the restored flag matches the restored tile";
    EXPECT_TRUE(level.Board().buttonListener->levelButtons[0].isPressed);
}

TEST(StepStack, UndoAndRestartSaveTheCurrentLevel) {
    test::SimLevel level(kRoom, [](halfway::GameContext& game) { game.levelController.currentLevel = 4; });
    ASSERT_TRUE(level);
    engine::PrefsStore& prefs = level.App().Prefs();
    level.Run("left up\nundo");
    EXPECT_EQ(prefs.GetInt("currentLevel"), 4);
    // Set only after the first check, so the same level number, 4, is seen saved both ways.
    prefs.SetInt("spdrn", 1);
    level.Run("left up\nrestart");
    EXPECT_EQ(prefs.GetInt("currentLevel"), 0) << "speedrun mode saves 0";
    EXPECT_EQ(halfway::GameContext::Of(level.App().GetScene()).saveLoadData.currentLevel, 0);
}

TEST(StepStack, AStepKeepsOnlyTheCellsItChanged) {
    test::SimLevel level(kRoom);
    ASSERT_TRUE(level);
    level.Run("left up\nleft up");
    const halfway::StepStack& stack = level.Stack();
    ASSERT_EQ(stack.snapshots.size(), 4u);
    // The old hand cell becomes arm and the new cell hand: no walls, no other arm cells.
    EXPECT_EQ(stack.ChangedCells(3), 2u);
    // The arm record counts only the steps added by this move, not the whole arm, which is two
    // moves longer by now.
    EXPECT_EQ(stack.snapshots[3].leftArm.after, 1u) << "one arm step added";
    EXPECT_EQ(stack.snapshots[3].rightArm.after, 0u) << "the other arm is not copied";
    // Although each entry holds only differences, the board put together from them must be
    // complete: as many hand cells as the live layer, and the full left step list.
    const halfway::BoardRecord latest = stack.LatestBoard();
    EXPECT_EQ(latest.handTilemapSnapshot->cells.size(),
              static_cast<std::size_t>(level.Board().handTilemap->OccupiedCount()));
    EXPECT_EQ(latest.leftHandData.handPosDirList, level.Board().handLeft->posDirSteps);
}

TEST(StepStack, UndoIsExactForOddTurnsAndForChangesMadeSinceTheNewestStep) {
    const engine::TileAsset crate("Crate");  // made first: the level's cells point at it to the end
    test::SimLevel level(kRoom);
    ASSERT_TRUE(level);
    engine::GridLayer& elements = *level.Board().elementTilemap;
    std::vector<Board> boards{Capture(level)};

    level.Run("left up");
    boards.push_back(Capture(level));
    // Not a step of play: a block at a turn no rule makes, recorded by the next step.
    elements.SetTile({4, 2}, &crate);
    // The three turns differ (45, 30, then 60), so a restored board shows which moment it came
    // from: the first undo must bring back 45.
    elements.SetOrientation({4, 2}, {0, 0, 45});
    level.Run("left up");
    boards.push_back(Capture(level));
    elements.SetOrientation({4, 2}, {0, 0, 30});
    level.Run("left right");
    boards.push_back(Capture(level));
    // And a change after the newest step, as a cut arm going makes: undone along with the step.
    elements.SetOrientation({4, 2}, {0, 0, 60});
    elements.SetTile({3, 3}, &crate);

    // The decrement happens inside the test, so with four boards the body runs for i = 2 and then
    // 1. Board 0 is left for the restart below, and the unsigned index never wraps within the
    // body.
    for (std::size_t i = boards.size() - 1; i-- > 1;) {
        level.Run("undo");
        EXPECT_EQ(Capture(level), boards[i]) << "after undoing back to step " << i;
    }
    level.Run("left up\nleft up\nrestart");
    EXPECT_EQ(Capture(level), boards[0]);
}
