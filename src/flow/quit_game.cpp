/*
 * Runs the quit button and the two-press deletion of the save. The first press arms: it changes
 * the captions, shakes the button, starts a timer and notes the time. A second press in time
 * clears the stored progress and then requests the scene reload, in that order, because the
 * reloaded scene reads the store.
 */
#include "flow/quit_game.h"

#include "board/game_context.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/object_tweens.h"
#include "engine/ui/text_label.h"
#include "flow/save_load_data.h"
#include "input/generic_pause_menu_controller.h"
#include "speedrun/speed_runner.h"

namespace halfway {
namespace {

constexpr const char* kArmedCaption = "press again to delete";
constexpr const char* kIdleCaption = "delete save data";

}  // namespace

void QuitGame::QuitTheGameAlready() { GetScene().GetPlatform().Quit(); }

void QuitGame::RestartTheGame() {
    // A late press disarms first and so falls into the arming branch below: armed at 10.0, a press
    // at 14.9 deletes, one at 15.0 arms again.
    if (hasSeenConfirmMessage && Time().Now() - armedAt_ >= kConfirmSeconds) ResetConfirmRestartGame();
    if (!hasSeenConfirmMessage) {
        ConfirmRestartGame();
        hasSeenConfirmMessage = true;
        armedAt_ = Time().Now();
        return;
    }
    Game(*this).genericPauseMenuController.menuIsOpen = false;
    // The normal level kept aside in speedrun mode is progress too; the
    // clear's one write takes both.
    SaveLoadData::ForgetLevelOutsideSpeedrun(GetScene());
    SaveLoadData::ClearSave(GetScene());
    if (Game(*this).speedRunner.StopTimer.HasListeners()) Game(*this).speedRunner.StopTimer.Raise();
    // The level controller of the new scene reads the cleared save.
    GetScene().RequestReload();
}

// Handles only what the player sees and the timer; RestartTheGame sets the flag and the arming
// time itself.
void QuitGame::ConfirmRestartGame() {
    SetLabels(kArmedCaption);
    engine::TextLabel* label = restartGameText.Get();
    if (label != nullptr && label->HasOwner()) {
        if (engine::SceneObject* button = label->Owner().Parent()) {
            engine::ShakeRotation(*button, kConfirmSeconds, Vec3{10.0f, 10.0f, 10.0f}, 10, 90.0f, true);
        }
    }
    StartRoutine("ResetTimer", ResetTimer());
}

void QuitGame::OnDisable() {
    if (hasSeenConfirmMessage) ResetConfirmRestartGame();
}

// Leaves armedAt_ as it is, since that is read only while hasSeenConfirmMessage is set.
void QuitGame::ResetConfirmRestartGame() {
    SetLabels(kIdleCaption);
    hasSeenConfirmMessage = false;
}

engine::Routine QuitGame::ResetTimer() {
    co_await engine::WaitSeconds{kConfirmSeconds};
    ResetConfirmRestartGame();
}

void QuitGame::SetLabels(const char* caption) {
    // Both variants always read the same.
    if (engine::TextLabel* label = restartGameText.Get()) label->text = caption;
    if (engine::TextLabel* label = restartGameTextWebGL.Get()) label->text = caption;
}

}  // namespace halfway
