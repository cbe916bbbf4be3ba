#include "sim/event_recorder.h"

#include "audio/audio_manager.h"
#include "audio/sound_effects.h"
#include "audio/sound_manager.h"
#include "board/game_context.h"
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
void Wire(GameContext& game, EventRecorder* r) {
#define HALFWAY_WIRE(EVENT, HANDLER)                   \
    if constexpr (Subscribe) {                         \
        EVENT.Subscribe<&EventRecorder::HANDLER>(r);   \
    } else {                                           \
        EVENT.Unsubscribe<&EventRecorder::HANDLER>(r); \
    }
    HALFWAY_WIRE(game.soundEffects.PlaySFX, OnPlaySFX)
    HALFWAY_WIRE(game.levelController.LevelComplete, OnLevelComplete)
    HALFWAY_WIRE(game.levelController.ForceLoadLevel, OnForceLoadLevel)
    HALFWAY_WIRE(game.levelController.PauseToggle, OnPauseToggle)
    HALFWAY_WIRE(game.handMovement.ArmCut, OnArmCut)
    HALFWAY_WIRE(game.stepStack.ForceRestart, OnForceRestart)
    HALFWAY_WIRE(game.audioManager.Unmute, OnUnmute)
    HALFWAY_WIRE(game.audioManager.EndJingleCompleteUnmute, OnEndJingleCompleteUnmute)
    HALFWAY_WIRE(game.changeBackgroundColors.ToGreen, OnToGreen)
    HALFWAY_WIRE(game.changeBackgroundColors.ToYellow, OnToYellow)
    HALFWAY_WIRE(game.changeBackgroundColors.ToPurple, OnToPurple)
    HALFWAY_WIRE(game.genericPauseMenuController.SetSkipButtonInteractible, OnSetSkip)
    HALFWAY_WIRE(game.genericPauseMenuController.SetLevelSelectButtonInteractible, OnSetLevelSelect)
    HALFWAY_WIRE(game.globalParticleSpawner.SpawnAtPos, OnSpawnAtPos)
    HALFWAY_WIRE(game.inputMethodController.ControlInputChanged, OnControlInputChanged)
    HALFWAY_WIRE(game.speedRunner.ResetTimer, OnResetTimer)
    HALFWAY_WIRE(game.speedRunner.LevelStart, OnLevelStart)
    HALFWAY_WIRE(game.speedRunner.LevelComplete, OnSpeedRunLevelComplete)
    HALFWAY_WIRE(game.speedRunner.StopTimer, OnStopTimer)
    HALFWAY_WIRE(game.speedRunner.StartTimer, OnStartTimer)
    HALFWAY_WIRE(game.speedRunner.EndTimer, OnEndTimer)
    HALFWAY_WIRE(game.speedRunner.PauseTimer, OnPauseTimer)
    HALFWAY_WIRE(game.soundManager.PlaySound, OnPlaySound)
    HALFWAY_WIRE(game.soundManager.PlayMusic, OnPlayMusic)
#undef HALFWAY_WIRE
}

}  // namespace

EventRecorder::~EventRecorder() { Listen(nullptr); }

void EventRecorder::Listen(GameContext* game) {
    if (game_ != nullptr) Wire<false>(*game_, this);
    game_ = game;
    if (game_ != nullptr) Wire<true>(*game_, this);
}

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
