/*
 * Handles the game's class-wide state in two ways: flags are put back to fixed start values, and
 * event listeners are traded as a set with a set held aside. Both work from hand-written lists, so
 * a new class-wide flag or event needs an entry here to be covered. Swap pairs events with held
 * lists by their position in the tuple from AllEvents, and a second Swap trades them back.
 */
#include "setup/process_state.h"

#include <tuple>

#include "audio/audio_manager.h"
#include "audio/sound_effects.h"
#include "audio/sound_manager.h"
#include "board/tile_pool.h"
#include "flow/level_controller.h"
#include "flow/save_load_data.h"
#include "flow/save_notice.h"
#include "hands/hand_movement.h"
#include "input/generic_pause_menu_controller.h"
#include "input/input_method_controller.h"
#include "presentation/change_background_colors.h"
#include "presentation/global_particle_spawner.h"
#include "speedrun/speed_runner.h"
#include "undo/step_stack.h"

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
    LevelController::levelOver = false;
    // Clear until a scene sets it. BuildSingleLevelScene does so before it builds its objects, so
    // the reset has to come before that call, not after.
    LevelController::noLengthRemainingColor = {0, 0, 0, 0};
    GenericPauseMenuController::menuIsOpen = false;
    GenericPauseMenuController::deadzone = 0.2f;
    InputMethodController::PlayerUsingController = false;
    InputMethodController::method = InputMethod::Keyboard;
    SpeedRunner::totalRunTime = 0.0f;
    SpeedRunner::speedRunning = false;
    SaveLoadData::currentLevel = 0;
    SaveLoadData::LevelStarted();
    SaveNotice::announced = 0;
    TilePool::i = nullptr;
}

}  // namespace halfway

namespace halfway {
namespace {

// Every class-wide event of the game, in one place.
auto AllEvents() {
    // std::tie makes a tuple of references, so Swap acts on the events themselves and not on
    // copies.
    return std::tie(LevelController::LevelComplete, LevelController::ForceLoadLevel, LevelController::PauseToggle,
                    HandMovement::ArmCut, HandMovement::CheckForButton, StepStack::ForceRestart, SoundEffects::PlaySFX,
                    AudioManager::Unmute, AudioManager::EndJingleCompleteUnmute, ChangeBackgroundColors::ToGreen,
                    ChangeBackgroundColors::ToYellow, ChangeBackgroundColors::ToPurple,
                    GenericPauseMenuController::SetSkipButtonInteractible,
                    GenericPauseMenuController::SetLevelSelectButtonInteractible, GlobalParticleSpawner::SpawnAtPos,
                    InputMethodController::ControlInputChanged, SpeedRunner::ResetTimer, SpeedRunner::LevelStart,
                    SpeedRunner::LevelComplete, SpeedRunner::StopTimer, SpeedRunner::StartTimer, SpeedRunner::EndTimer,
                    SpeedRunner::PauseTimer, SoundManager::PlaySound, SoundManager::PlayMusic);
}

// Turns the type of the tuple of event references into a tuple of their SetAsideHandlers, in the
// same order. The type of Held thus follows the list in AllEvents and needs no edit of its own.
template <typename Tuple>
struct HeldOf;
template <typename... Events>
struct HeldOf<std::tuple<Events&...>> {
    using type = std::tuple<typename Events::SetAsideHandlers...>;
};

}  // namespace

struct ClassWideListeners::Held {
    typename HeldOf<decltype(AllEvents())>::type handlers;
};

ClassWideListeners::ClassWideListeners() : held_(std::make_unique<Held>()) {}
// Defined here, where Held is complete, since unique_ptr must see the whole type to delete it.
ClassWideListeners::~ClassWideListeners() = default;

void ClassWideListeners::Swap() {
    // An event set aside is left with none, so each trade moves two lists
    // and copies nothing.
    const auto trade = [](auto& event, auto& held) {
        // With A on the event and B held, A is taken out first, B goes in, and A ends up held.
        auto theirs = event.SetAside();
        event.PutBack(std::move(held));
        held = std::move(theirs);
    };
    auto events = AllEvents();
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (trade(std::get<I>(events), std::get<I>(held_->handlers)), ...);
    }
    (std::make_index_sequence<std::tuple_size_v<decltype(events)>>{});
}

}  // namespace halfway
