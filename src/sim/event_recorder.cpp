#include "sim/event_recorder.h"

#include "audio/audio_manager.h"
#include "audio/sound_effects.h"
#include "audio/sound_manager.h"
#include "flow/level_controller.h"
#include "hands/hand_movement.h"
#include "input/generic_pause_menu_controller.h"
#include "input/input_method_controller.h"
#include "presentation/change_background_colors.h"
#include "presentation/global_particle_spawner.h"
#include "speedrun/speed_runner.h"
#include "undo/step_stack.h"

namespace halfway::sim {
namespace {

// Every event but HandMovement.CheckForButton, which fires after every step
// and would drown the rest.
template <bool Subscribe>
void Wire(EventRecorder* r) {
#define HALFWAY_WIRE(EVENT, HANDLER)                   \
    if constexpr (Subscribe) {                         \
        EVENT.Subscribe<&EventRecorder::HANDLER>(r);   \
    } else {                                           \
        EVENT.Unsubscribe<&EventRecorder::HANDLER>(r); \
    }
    HALFWAY_WIRE(SoundEffects::PlaySFX, OnPlaySFX)
    HALFWAY_WIRE(LevelController::LevelComplete, OnLevelComplete)
    HALFWAY_WIRE(LevelController::ForceLoadLevel, OnForceLoadLevel)
    HALFWAY_WIRE(LevelController::PauseToggle, OnPauseToggle)
    HALFWAY_WIRE(HandMovement::ArmCut, OnArmCut)
    HALFWAY_WIRE(StepStack::ForceRestart, OnForceRestart)
    HALFWAY_WIRE(AudioManager::Unmute, OnUnmute)
    HALFWAY_WIRE(AudioManager::EndJingleCompleteUnmute, OnEndJingleCompleteUnmute)
    HALFWAY_WIRE(ChangeBackgroundColors::ToGreen, OnToGreen)
    HALFWAY_WIRE(ChangeBackgroundColors::ToYellow, OnToYellow)
    HALFWAY_WIRE(ChangeBackgroundColors::ToPurple, OnToPurple)
    HALFWAY_WIRE(GenericPauseMenuController::SetSkipButtonInteractible, OnSetSkip)
    HALFWAY_WIRE(GenericPauseMenuController::SetLevelSelectButtonInteractible, OnSetLevelSelect)
    HALFWAY_WIRE(GlobalParticleSpawner::SpawnAtPos, OnSpawnAtPos)
    HALFWAY_WIRE(InputMethodController::ControlInputChanged, OnControlInputChanged)
    HALFWAY_WIRE(SpeedRunner::ResetTimer, OnResetTimer)
    HALFWAY_WIRE(SpeedRunner::LevelStart, OnLevelStart)
    HALFWAY_WIRE(SpeedRunner::LevelComplete, OnSpeedRunLevelComplete)
    HALFWAY_WIRE(SpeedRunner::StopTimer, OnStopTimer)
    HALFWAY_WIRE(SpeedRunner::StartTimer, OnStartTimer)
    HALFWAY_WIRE(SpeedRunner::EndTimer, OnEndTimer)
    HALFWAY_WIRE(SpeedRunner::PauseTimer, OnPauseTimer)
    HALFWAY_WIRE(SoundManager::PlaySound, OnPlaySound)
    HALFWAY_WIRE(SoundManager::PlayMusic, OnPlayMusic)
#undef HALFWAY_WIRE
}

}  // namespace

EventRecorder::EventRecorder() { Wire<true>(this); }
EventRecorder::~EventRecorder() { Wire<false>(this); }

void EventRecorder::OnPlaySFX(SFX value) { sfx.emplace_back(SfxName(value)); }

void EventRecorder::OnLevelComplete() {
    complete = true;
    Note("LevelController.LevelComplete");
}

void EventRecorder::OnSpawnAtPos(Vec3 at) {
    particles.push_back(at);
    Note("GlobalParticleSpawner.SpawnAtPos");
}

const char* SfxName(SFX value) {
    switch (value) {
        case SFX::armCut:
            return "armCut";
        case SFX::armDisappear:
            return "armDisappear";
        case SFX::blockPush:
            return "blockPush";
        case SFX::buttomPress:
            return "buttomPress";
        case SFX::doorOpen:
            return "doorOpen";
        case SFX::endingClap:
            return "endingClap";
        case SFX::endingJingle:
            return "endingJingle";
        case SFX::gameCompleteJingle:
            return "gameCompleteJingle";
        case SFX::handMove:
            return "handMove";
        case SFX::handNotMove:
            return "handNotMove";
        case SFX::restart:
            return "restart";
        case SFX::undo:
            return "undo";
        case SFX::woosh:
            return "woosh";
    }
    return "unknown";
}

}  // namespace halfway::sim
