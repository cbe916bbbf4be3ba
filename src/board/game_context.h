#pragma once

#include "board/game_types.h"

namespace engine {
class Scene;
}

namespace halfway {

class GameControls;
class RandomNameGenerator;
class TilePool;
enum class InputMethod;
enum class SFX;
struct EnumValue;

// Everything the game's components share beyond the references the scene
// sets on their fields: every game-wide event and flag, grouped under the
// component that owns it (`game.levelController.controlsEnabled` is the
// level controller's flag), and the game's single instances. One lives in
// each scene, so a second game (a hint search, a test) has its own, and a
// fresh one is a fresh game. Flags keep their values across a scene reload.
struct GameContext {
    GameContext() = default;
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    // The scene's own; made on first use.
    static GameContext& Of(engine::Scene& scene);
    // Reading one is no change to its scene, even when it is made.
    static const GameContext& Of(const engine::Scene& scene);

    struct {
        // The two hands met.
        GameEvent<> LevelComplete;
        // A level index chosen in level select.
        GameEvent<int> ForceLoadLevel;
        // isPaused
        GameEvent<bool> PauseToggle;

        int currentLevel = 0;
        bool controlsEnabled = false;
        bool forceReset = false;
        bool hasCompletedGame = false;
        bool levelSelectIsPossible = false;
        bool skippingIsPossible = false;
        bool levelFullyLoaded = false;
        bool controlsCurrentlyVisible = true;
        bool hasRestartedThisGame = false;
        bool hasUndoedThisGame = false;
        bool hasCutArmThisLevel = false;
        bool hasCutArmThisAttempt = false;
        // From a completion (the hands met, or a skip) until the next level
        // starts: nothing may give the hands their controls back.
        bool levelOver = false;
        // Colour of a hand's length label at zero; copied from the
        // controller's setting when it is created.
        Color noLengthRemainingColor{0.0f, 0.0f, 0.0f, 0.0f};
    } levelController;

    struct {
        // The door cell that closed on an arm.
        GameEvent<CellPos> ArmCut;
        // The end of every button check.
        GameEvent<> CheckForButton;
    } handMovement;

    struct {
        GameEvent<> ForceRestart;
        // An undo or a restart: the saved progress stores the current level.
        GameEvent<> SaveCurrentLevel;
    } stepStack;

    struct {
        GameEvent<SFX> PlaySFX;
    } soundEffects;

    struct {
        GameEvent<> Unmute;
        GameEvent<> EndJingleCompleteUnmute;
    } audioManager;

    struct {
        GameEvent<> ToGreen;
        GameEvent<> ToYellow;
        GameEvent<> ToPurple;
    } changeBackgroundColors;

    struct {
        // isInteractable
        GameEvent<bool> SetSkipButtonInteractible;
        // isInteractable, hasCompletedGame
        GameEvent<bool, bool> SetLevelSelectButtonInteractible;
        bool menuIsOpen = false;
        // Stick dead zone of the hands, per axis.
        float deadzone = 0.2f;
    } genericPauseMenuController;

    struct {
        GameEvent<Vec3> SpawnAtPos;
    } globalParticleSpawner;

    struct {
        bool PlayerUsingController = false;
        InputMethod method{};  // Keyboard
        GameEvent<> ControlInputChanged;
    } inputMethodController;

    struct {
        GameEvent<> ResetTimer;
        GameEvent<> LevelStart;
        GameEvent<> LevelComplete;
        GameEvent<> StopTimer;
        GameEvent<> StartTimer;
        GameEvent<> EndTimer;
        // setTo
        GameEvent<bool> PauseTimer;
        float totalRunTime = 0.0f;
        bool speedRunning = false;
    } speedRunner;

    struct {
        GameEvent<EnumValue> PlaySound;
        GameEvent<EnumValue> PlayMusic;
    } soundManager;

    struct {
        // The level value last saved or loaded; separate from the flow's own.
        int currentLevel = 0;
        // The flow level whose completion was saved, and what it saved; -1: none.
        int completedLevel = -1;
        int completionSaved = 0;
    } saveLoadData;

    struct {
        // What the log last said (a PrefsStore::Access): a scene reload does
        // not say it again; losing the save again after taking it back does.
        int announced = 0;
    } saveNotice;

    // The one palette of the game. Reads null once that palette's object is
    // gone, so the next palette created registers itself.
    Ref<TilePool> tilePool;
    Ref<RandomNameGenerator> randomNameGenerator;
    // The rebindable controls, and a count bumped on every binding change so
    // hints naming the bindings can tell.
    Ref<GameControls> gameControls;
    int bindingsVersion = 0;
};

// The context of the scene a component lives in.
GameContext& Game(const Component& component);

}  // namespace halfway
