#pragma once

#include <string>
#include <vector>

#include "audio/enum_value.h"
#include "board/game_types.h"
#include "board/sfx.h"
#include "engine/event/connection.h"

namespace halfway {
struct GameContext;
}

namespace halfway::sim {

// Hears every game-wide event of the game it listens to, and writes down
// what it heard: sounds by name, other events as Owner.Event, particle
// positions.
class EventRecorder {
public:
    EventRecorder() = default;
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    std::vector<std::string> sfx;
    std::vector<std::string> events;
    std::vector<Vec3> particles;
    bool complete = false;

    // Stops hearing the game it heard, if any, and hears this one (none:
    // null). A game's context must outlive its listening: let go of it
    // (null) before the game goes.
    void Listen(GameContext* game);

    // Drops what was heard, memory and all.
    void Forget() {
        sfx = {};
        events = {};
        particles = {};
    }

    void OnPlaySFX(SFX value);
    void OnLevelComplete();
    void OnForceLoadLevel(int) { Note("LevelController.ForceLoadLevel"); }
    void OnPauseToggle(bool) { Note("LevelController.PauseToggle"); }
    void OnArmCut(CellPos) { Note("HandMovement.ArmCut"); }
    void OnForceRestart() { Note("StepStack.ForceRestart"); }
    void OnUnmute() { Note("AudioManager.Unmute"); }
    void OnEndJingleCompleteUnmute() { Note("AudioManager.EndJingleCompleteUnmute"); }
    void OnToGreen() { Note("ChangeBackgroundColors.ToGreen"); }
    void OnToYellow() { Note("ChangeBackgroundColors.ToYellow"); }
    void OnToPurple() { Note("ChangeBackgroundColors.ToPurple"); }
    void OnSetSkip(bool) { Note("GenericPauseMenuController.SetSkipButtonInteractible"); }
    void OnSetLevelSelect(bool, bool) { Note("GenericPauseMenuController.SetLevelSelectButtonInteractible"); }
    void OnSpawnAtPos(Vec3 at);
    void OnControlInputChanged() { Note("InputMethodController.ControlInputChanged"); }
    void OnResetTimer() { Note("SpeedRunner.ResetTimer"); }
    void OnLevelStart() { Note("SpeedRunner.LevelStart"); }
    void OnSpeedRunLevelComplete() { Note("SpeedRunner.LevelComplete"); }
    void OnStopTimer() { Note("SpeedRunner.StopTimer"); }
    void OnStartTimer() { Note("SpeedRunner.StartTimer"); }
    void OnEndTimer() { Note("SpeedRunner.EndTimer"); }
    void OnPauseTimer(bool) { Note("SpeedRunner.PauseTimer"); }
    void OnPlaySound(EnumValue) { Note("SoundManager.PlaySound"); }
    void OnPlayMusic(EnumValue) { Note("SoundManager.PlayMusic"); }

private:
    std::vector<engine::Connection> heard_;
    void Note(const char* name) { events.emplace_back(name); }
};

const char* SfxName(SFX value);

}  // namespace halfway::sim
