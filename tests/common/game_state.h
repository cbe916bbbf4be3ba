/*
 * Clears the process-wide flags and the static events of the game classes around a test. The guard
 * runs the same reset when it is made and when it goes out of scope, so leftovers of an earlier
 * test and those of the current one are both dropped. Nothing is saved or put back.
 */
#pragma once

#include "audio/audio_manager.h"
#include "audio/sound_effects.h"
#include "audio/sound_manager.h"
#include "board/tile_pool.h"
#include "flow/level_controller.h"
#include "flow/save_load_data.h"
#include "hands/hand_movement.h"
#include "input/generic_pause_menu_controller.h"
#include "input/input_method_controller.h"
#include "presentation/change_background_colors.h"
#include "presentation/global_particle_spawner.h"
#include "setup/process_state.h"
#include "speedrun/speed_runner.h"
#include "undo/step_stack.h"

namespace test {

// Class-wide flags and events live for the whole process; a test that changes
// them holds one of these so the next test starts from the game's initial state.
class GameStateGuard {
public:
    // Make the guard before subscribing anything, because this reset would drop those
    // subscriptions too.
    GameStateGuard() { Reset(); }
    // Also runs when a failed ASSERT leaves the test body early.
    ~GameStateGuard() { Reset(); }

    // The events are listed by hand, so a new static event has to be added here or its subscribers
    // carry over into the next test.
    static void Reset() {
        using namespace halfway;
        ResetProcessFlags();

        LevelController::LevelComplete.Clear();
        LevelController::ForceLoadLevel.Clear();
        LevelController::PauseToggle.Clear();
        HandMovement::ArmCut.Clear();
        HandMovement::CheckForButton.Clear();
        StepStack::ForceRestart.Clear();
        SoundEffects::PlaySFX.Clear();
        AudioManager::Unmute.Clear();
        AudioManager::EndJingleCompleteUnmute.Clear();
        ChangeBackgroundColors::ToGreen.Clear();
        ChangeBackgroundColors::ToYellow.Clear();
        ChangeBackgroundColors::ToPurple.Clear();
        GenericPauseMenuController::SetSkipButtonInteractible.Clear();
        GenericPauseMenuController::SetLevelSelectButtonInteractible.Clear();
        GlobalParticleSpawner::SpawnAtPos.Clear();
        InputMethodController::ControlInputChanged.Clear();
        SpeedRunner::ResetTimer.Clear();
        SpeedRunner::LevelStart.Clear();
        SpeedRunner::LevelComplete.Clear();
        SpeedRunner::StopTimer.Clear();
        SpeedRunner::StartTimer.Clear();
        SpeedRunner::EndTimer.Clear();
        SpeedRunner::PauseTimer.Clear();
        SoundManager::PlaySound.Clear();
        SoundManager::PlayMusic.Clear();
    }
};

}  // namespace test
