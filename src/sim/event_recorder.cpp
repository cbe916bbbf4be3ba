/*
 * Turns the events a running game raises into plain data that can be looked at afterwards. Listen
 * takes a game context and has Wire connect its events to handlers on the recorder, keeping the
 * resulting connections in heard_. From then on control comes from the game: raising an event
 * calls its handler, which stores a value, sets a flag or passes the event's name to Note. Sound
 * effects are stored by name, which SfxName supplies.
 */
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
std::vector<engine::Connection> Wire(GameContext& game, EventRecorder* r) {
    // Every connection is made with the raw pointer r, so the recorder must stay at the same
    // address for as long as these connections can still call it.
    std::vector<engine::Connection> c;
    c.push_back(engine::Connect<&EventRecorder::OnPlaySFX>(game.soundEffects.PlaySFX, r));
    c.push_back(engine::Connect<&EventRecorder::OnLevelComplete>(game.levelController.LevelComplete, r));
    c.push_back(engine::Connect<&EventRecorder::OnForceLoadLevel>(game.levelController.ForceLoadLevel, r));
    c.push_back(engine::Connect<&EventRecorder::OnPauseToggle>(game.levelController.PauseToggle, r));
    c.push_back(engine::Connect<&EventRecorder::OnArmCut>(game.handMovement.ArmCut, r));
    c.push_back(engine::Connect<&EventRecorder::OnForceRestart>(game.stepStack.ForceRestart, r));
    c.push_back(engine::Connect<&EventRecorder::OnUnmute>(game.audioManager.Unmute, r));
    c.push_back(
        engine::Connect<&EventRecorder::OnEndJingleCompleteUnmute>(game.audioManager.EndJingleCompleteUnmute, r));
    c.push_back(engine::Connect<&EventRecorder::OnToGreen>(game.changeBackgroundColors.ToGreen, r));
    c.push_back(engine::Connect<&EventRecorder::OnToYellow>(game.changeBackgroundColors.ToYellow, r));
    c.push_back(engine::Connect<&EventRecorder::OnToPurple>(game.changeBackgroundColors.ToPurple, r));
    c.push_back(
        engine::Connect<&EventRecorder::OnSetSkip>(game.genericPauseMenuController.SetSkipButtonInteractible, r));
    c.push_back(engine::Connect<&EventRecorder::OnSetLevelSelect>(
        game.genericPauseMenuController.SetLevelSelectButtonInteractible, r));
    c.push_back(engine::Connect<&EventRecorder::OnSpawnAtPos>(game.globalParticleSpawner.SpawnAtPos, r));
    c.push_back(
        engine::Connect<&EventRecorder::OnControlInputChanged>(game.inputMethodController.ControlInputChanged, r));
    c.push_back(engine::Connect<&EventRecorder::OnResetTimer>(game.speedRunner.ResetTimer, r));
    c.push_back(engine::Connect<&EventRecorder::OnLevelStart>(game.speedRunner.LevelStart, r));
    // The speed runner has a LevelComplete of its own. It gets a separate handler, so it does not
    // go through OnLevelComplete, which sets the complete flag.
    c.push_back(engine::Connect<&EventRecorder::OnSpeedRunLevelComplete>(game.speedRunner.LevelComplete, r));
    c.push_back(engine::Connect<&EventRecorder::OnStopTimer>(game.speedRunner.StopTimer, r));
    c.push_back(engine::Connect<&EventRecorder::OnStartTimer>(game.speedRunner.StartTimer, r));
    c.push_back(engine::Connect<&EventRecorder::OnEndTimer>(game.speedRunner.EndTimer, r));
    c.push_back(engine::Connect<&EventRecorder::OnPauseTimer>(game.speedRunner.PauseTimer, r));
    c.push_back(engine::Connect<&EventRecorder::OnPlaySound>(game.soundManager.PlaySound, r));
    c.push_back(engine::Connect<&EventRecorder::OnPlayMusic>(game.soundManager.PlayMusic, r));
    return c;
}

}  // namespace

// Switches the recorder to another game, or to none when game is null. What was already recorded
// in sfx, particles and complete is not reset here, so a second call adds to the earlier results.
void EventRecorder::Listen(GameContext* game) {
    // Clearing comes first so that a null game also leaves no connections held, and so that the
    // old ones are gone before Wire makes new ones.
    heard_.clear();
    if (game != nullptr) heard_ = Wire(*game, this);
}

// Goes into sfx only; unlike level completion and particle spawns, it makes no Note call.
void EventRecorder::OnPlaySFX(SFX value) { sfx.emplace_back(SfxName(value)); }

void EventRecorder::OnLevelComplete() {
    complete = true;
    Note("LevelController.LevelComplete");
}

// The position is kept in particles while Note gets just the name, so repeated spawns at one place
// each add an entry.
void EventRecorder::OnSpawnAtPos(Vec3 at) {
    particles.push_back(at);
    Note("GlobalParticleSpawner.SpawnAtPos");
}

// The names repeat the enumerators letter for letter, so SFX::buttomPress gives "buttomPress" and
// anything matching on the text must use that spelling. The results are string literals, so the
// pointers stay valid for the whole run.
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
    // Reached by a value with no case above, such as a newly added enumerator. With no default
    // label, compilers that check enum switches can point out the gap.
    return "unknown";
}

}  // namespace halfway::sim
