/*
 * Writes start values over the static members of six classes; the list is kept by hand, so a flag
 * missing from it carries its old value into the next run.
 */
#include "scene/process_state.h"

#include "board/tile_pool.h"
#include "flow/level_controller.h"
#include "flow/save_load_data.h"
#include "input/generic_pause_menu_controller.h"
#include "input/input_method_controller.h"
#include "speedrun/speed_runner.h"

namespace halfway {

void ResetProcessFlags() {
    LevelController::currentLevel = 0;
    LevelController::controlsEnabled = false;
    LevelController::forceReset = false;
    LevelController::hasCompletedGame = false;
    LevelController::levelSelectIsPossible = false;
    LevelController::skippingIsPossible = false;
    LevelController::levelFullyLoaded = false;
    LevelController::controlsCurrentlyVisible = true;
    LevelController::hasRestartedThisGame = false;
    LevelController::hasUndoedThisGame = false;
    LevelController::hasCutArmThisLevel = false;
    LevelController::hasCutArmThisAttempt = false;
    // BuildSingleLevelScene sets this colour just before it builds, so a reset belongs ahead of
    // the scene build: run later, it would leave transparent black for hands that have yet to
    // start.
    LevelController::noLengthRemainingColor = {0, 0, 0, 0};
    GenericPauseMenuController::menuIsOpen = false;
    GenericPauseMenuController::deadzone = 0.2f;
    InputMethodController::PlayerUsingController = false;
    SpeedRunner::totalRunTime = 0.0f;
    SpeedRunner::speedRunning = false;
    SaveLoadData::currentLevel = 0;
    TilePool::i = nullptr;
}

}  // namespace halfway
