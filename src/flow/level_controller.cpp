/*
 * Moves the game from the title through the levels to the end screen and round again. An accept
 * starts a level; the LevelComplete event stops play and, after a delay, brings up the success
 * screen, whose callback either opens the way to the next level or, after the last one, leads to
 * the end title. Steps follow each other through panel callbacks, tween completions and named
 * invokes, so a jump by level select must first cancel what is still pending. Flags shared with
 * other components sit in the game context, while canMoveToNextLevel guards the accept input.
 */
#include "flow/level_controller.h"

#include <fmt/format.h>

#include <cmath>

#include "audio/audio_manager.h"
#include "audio/sound_effects.h"
#include "board/game_context.h"
#include "board/sfx.h"
#include "common/pref_keys.h"
#include "engine/input/input_action.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/particle_emitter.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/object_tweens.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text_label.h"
#include "flow/level_checkbox.h"
#include "flow/save_load_data.h"
#include "input/generic_pause_menu_controller.h"
#include "input/player_actions.h"
#include "presentation/change_background_colors.h"
#include "presentation/hide_show_rect_transform.h"
#include "presentation/stage_curtain.h"
#include "speedrun/speed_runner.h"
#include "speedrun/time_keeper.h"

namespace halfway {
namespace {

constexpr int kCurrentLevel = 999;  // SaveState's "the current level"

// With no panel the callback is dropped as well, so a step that hangs on it does not happen.
void Show(const Ref<HideShowRectTransform>& panel, std::function<void()> callback = {}) {
    if (HideShowRectTransform* p = panel.Get()) p->Show(std::move(callback));
}

void Hide(const Ref<HideShowRectTransform>& panel, std::function<void()> callback = {}) {
    if (HideShowRectTransform* p = panel.Get()) p->Hide(std::move(callback));
}

void SetText(const Ref<engine::TextLabel>& label, std::string text) {
    if (engine::TextLabel* l = label.Get()) l->text = std::move(text);
}

void Sfx(GameContext& game, SFX sfx) {
    if (game.soundEffects.PlaySFX.HasListeners()) game.soundEffects.PlaySFX.Raise(sfx);
}

// Args is deduced from both the event and the arguments, so the types passed must match the
// event's exactly; an int will not turn into a bool here.
template <typename... Args>
void RaiseIfHeard(GameEvent<Args...>& event, Args... args) {
    if (event.HasListeners()) event.Raise(args...);
}

}  // namespace

LevelController::LevelController() = default;
LevelController::~LevelController() = default;

bool LevelController::SpeedrunMode() const { return GetScene().Prefs().HasKey(prefkeys::kSpeedrun); }

// ------------------------------------------------------------- lifecycle

void LevelController::Awake() {
    GetScene().Tweens().SetCapacity(1250, 50);
    // Has to exist before OnEnable and Start, which use it without a null check.
    inputActions = std::make_unique<PlayerActions>(GetScene());
    Game(*this).levelController.noLengthRemainingColor = noLengthRemainingTextColor;
    canMoveToNextLevel = false;
    Game(*this).levelController.hasCutArmThisAttempt = false;
    Game(*this).levelController.controlsEnabled = false;
    Game(*this).levelController.forceReset = false;
    // ShowTitleScreen's callback turns these two on.
    Game(*this).levelController.skippingIsPossible = false;
    Game(*this).levelController.levelSelectIsPossible = false;
    // The key's presence alone counts, whatever value it holds.
    if (GetScene().Prefs().HasKey(particlesDisabledPrefKey)) particlesDisabled = true;
}

void LevelController::OnEnable() {
    inputActions->Enable();
    forceLoadLevel_ =
        engine::Connect<&LevelController::OnForceLoadLevel>(Game(*this).levelController.ForceLoadLevel, this);
}

void LevelController::OnDisable() {
    inputActions->Disable();
    forceLoadLevel_ = {};
}

void LevelController::Start() {
    acceptPressed_ =
        engine::Connect<&LevelController::AcceptPressed>(inputActions->GameControl().Accept()->Performed, this);
    menuToggle_ = engine::Connect<&LevelController::MenuToggle>(inputActions->GameControl().Menu()->Performed, this);
    levelComplete_ =
        engine::Connect<&LevelController::OnLevelComplete>(Game(*this).levelController.LevelComplete, this);
    // With a curtain, the title waits for its fade; SetStartLevel below does not wait for either.
    if (StageCurtain* curtain = stageCurtain.Get())
        curtain->FadeOut(0.1f, [this] { ShowTitleScreen(); });
    else
        ShowTitleScreen();
    // Kept for FullscreenToggle, which returns to full screen at this size.
    const engine::Resolution display = GetScene().GetPlatform().DisplayResolution();
    screenHeight = display.height;
    screenWidth = display.width;
    SetStartLevel();
}

void LevelController::OnDestroy() {
    if (inputActions) inputActions->Disable();
    forceLoadLevel_ = {};
    acceptPressed_ = {};
    menuToggle_ = {};
    levelComplete_ = {};
}

// ------------------------------------------------------------- the flow

void LevelController::SetStartLevel() {
    // Clearing comes before loading, so a speedrun does not pick up the level an earlier game had
    // reached.
    if (SpeedrunMode()) SaveLoadData::ClearSave(GetScene());
    SaveLoadData::LoadState(GetScene(), static_cast<int>(levelCheckboxes.size()));
    // Finishing the last level saves an index one past the end. With 20 checkboxes, a loaded 20
    // gives 21 > 20 and the game starts over from 0, while 19 gives 20 and is kept.
    if (Game(*this).levelController.currentLevel + 1 > static_cast<int>(levelCheckboxes.size())) {
        Game(*this).levelController.currentLevel = 0;
        SaveLoadData::ClearSave(GetScene());
    }
    // Levels before the current one count as done. The check above keeps the index inside
    // levelCheckboxes.
    for (int i = 0; i < Game(*this).levelController.currentLevel; ++i) {
        if (LevelCheckbox* box = levelCheckboxes[static_cast<std::size_t>(i)].Get()) box->AddTick([] {});
    }
}

void LevelController::NotifyLevelSelect(bool isInteractable) {
    RaiseIfHeard(Game(*this).genericPauseMenuController.SetLevelSelectButtonInteractible, isInteractable,
                 Game(*this).levelController.hasCompletedGame);
}

void LevelController::ShowTitleScreen() {
    Show(titleScreen, [this] {
        Game(*this).levelController.skippingIsPossible = true;
        // Accept is refused until the title panel's callback gets here.
        canMoveToNextLevel = true;
        Game(*this).levelController.levelSelectIsPossible = true;
        NotifyLevelSelect(Game(*this).levelController.levelSelectIsPossible);
    });
    SetText(pressButtonToContinueTextText, "点击屏幕任意位置开始游戏");
    Show(pressButtonToContinueText);
    Show(versionStringText);
    RaiseIfHeard(Game(*this).changeBackgroundColors.ToGreen);
    ToggleInGameControl(false);
}

// One flag drives both sides: the move objects are active during a level, the click-to-continue
// object outside it.
void LevelController::ToggleInGameControl(bool inGame) {
    if (engine::SceneObject* o = LeftMove.Get()) o->SetActive(inGame);
    if (engine::SceneObject* o = RightMove.Get()) o->SetActive(inGame);
    if (engine::SceneObject* o = ClickToContinue.Get()) o->SetActive(!inGame);
}

void LevelController::AcceptPressed(const engine::InputCallbackContext&) {
    if (!canMoveToNextLevel) return;
    // Cleared as soon as one accept is taken, so a second press while the level starts does
    // nothing. The title, the success screen and the restart prompt set it again.
    canMoveToNextLevel = false;
    Hide(titleScreen);
    Show(versionStringText);
    // The first accept plays the level that was loaded from the save; later ones advance first.
    // With a saved index of 3, the first accept starts level 3 and the next one level 4.
    if (startingGame) {
        StartLevel();
        startingGame = false;
        Hide(pressButtonToContinueText);
    } else {
        NextLevel();
    }
    if (engine::ParticleEmitter* p = gameWinAboveParticles.Get()) p->Stop();
}

// Starts whatever currentLevel names, so callers set the index first. It is shared by the first
// accept, NextLevel, PrevLevel and a level select choice.
void LevelController::StartLevel() {
    // Stays false until SlideInEnded; OnForceLoadLevel ignores choices in between.
    Game(*this).levelController.levelFullyLoaded = false;
    SaveLoadData::LevelStarted(GetScene());
    Game(*this).levelController.levelOver = false;
    RaiseIfHeard(Game(*this).audioManager.Unmute);
    // Reaching level 0 counts as a new game, also when wrapping round from the last level or
    // choosing it in level select: the timers and the restart and undo flags start afresh.
    if (Game(*this).levelController.currentLevel == 0) {
        TimeKeeper::Instance(GetScene()).ResetTimer();
        RaiseIfHeard(Game(*this).speedRunner.ResetTimer);
        Game(*this).levelController.hasRestartedThisGame = false;
        Game(*this).levelController.hasUndoedThisGame = false;
        SaveLoadData::SaveState(GetScene(), kCurrentLevel);
    }
    LoadCurrentLevel();
    UpdateLvlText();
    Sfx(Game(*this), SFX::woosh);
    Game(*this).levelController.hasCutArmThisLevel = false;
    Game(*this).levelController.hasCutArmThisAttempt = false;
    RaiseIfHeard(Game(*this).changeBackgroundColors.ToYellow);
    // Brings the camera back to x = 0 from the 25 where OnLevelCompleteDelay sent it. Without a
    // camera the slide counts as ended at once, before the rest of this method has run.
    if (engine::SceneObject* camera = cameraTransform.Get()) {
        engine::TweenLocalX(*camera, 0.0f, 1.0f).OnComplete([this] { SlideInEnded(); });
    } else {
        SlideInEnded();
    }
    Hide(successScreen);
    Hide(pressButtonToContinueText);
    Game(*this).levelController.controlsEnabled = true;
    GetScene().Events().SetSelected(nullptr);
    RaiseIfHeard(Game(*this).speedRunner.LevelStart);
    TimeKeeper::Instance(GetScene()).StartTimer();
    if (Game(*this).levelController.controlsCurrentlyVisible) ShowInfoStuff();
    Show(levelTextHideShow);
    ToggleInGameControl(true);
}

// Opens what had to wait for the slide: skipping, level select and the loaded flag. In speedrun
// mode the skip and level select buttons are told to stay off.
void LevelController::SlideInEnded() {
    Game(*this).levelController.skippingIsPossible = true;
    RaiseIfHeard(Game(*this).genericPauseMenuController.SetSkipButtonInteractible, !SpeedrunMode());
    NotifyLevelSelect(!SpeedrunMode());
    SaveLoadData::SaveState(GetScene(), kCurrentLevel);
    Game(*this).levelController.levelFullyLoaded = true;
}

void LevelController::LoadCurrentLevel() {
    // Removal comes before the range check, so an index outside levels leaves no level on screen
    // and currentLevelObject null.
    RemoveCurrentLevel();
    if (Game(*this).levelController.currentLevel < 0 ||
        Game(*this).levelController.currentLevel >= static_cast<int>(levels.size()))
        return;
    const engine::Prefab& level = levels[static_cast<std::size_t>(Game(*this).levelController.currentLevel)];
    currentLevelObject = &GetScene().Instantiate(level, levelScreen.Get());
}

void LevelController::RemoveCurrentLevel() {
    // Destroyed at once rather than later, so the old level is gone before LoadCurrentLevel
    // instantiates the next in the same call.
    if (engine::SceneObject* live = currentLevelObject.Get()) GetScene().DestroyImmediate(*live);
    currentLevelObject = nullptr;
}

void LevelController::UpdateLvlText() {
    const std::string name = Game(*this).levelController.currentLevel >= 0 &&
                                     Game(*this).levelController.currentLevel < static_cast<int>(levels.size())
                                 ? levels[static_cast<std::size_t>(Game(*this).levelController.currentLevel)].name
                                 : "";
    // The number shown is the zero-based index, so the first level reads "0 - " and its name; an
    // index out of range gives an empty name.
    SetText(levelText, fmt::format("{} - {}", Game(*this).levelController.currentLevel, name));
}

// Wraps after the last level: with 20 levels, 19 becomes 20 and then 0. An accept on the end title
// restarts the game this way, as currentLevel still names the last level then.
void LevelController::NextLevel() {
    RemoveCurrentLevel();
    ++Game(*this).levelController.currentLevel;
    if (Game(*this).levelController.currentLevel >= static_cast<int>(levels.size()))
        Game(*this).levelController.currentLevel = 0;
    StartLevel();
}

// Wraps the other way: from level 0 the index becomes -1 and then the last level's.
void LevelController::PrevLevel() {
    --Game(*this).levelController.currentLevel;
    if (Game(*this).levelController.currentLevel < 0)
        Game(*this).levelController.currentLevel = static_cast<int>(levels.size()) - 1;
    StartLevel();
}

// Stops play at once but leaves the level in view for a second; OnLevelCompleteDelay then brings
// the success screen. Skipping and level select close here, so neither can start while the
// completion is on its way.
void LevelController::OnLevelComplete() {
    if (!particlesDisabled) {
        if (engine::ParticleEmitter* p = gameWinExplosionParticles.Get()) p->Play();
    }
    Game(*this).levelController.skippingIsPossible = false;
    Game(*this).levelController.levelSelectIsPossible = false;
    RaiseIfHeard(Game(*this).genericPauseMenuController.SetSkipButtonInteractible, false);
    TimeKeeper::Instance(GetScene()).StopTimer();
    Game(*this).levelController.controlsEnabled = false;
    Game(*this).levelController.levelOver = true;
    RaiseIfHeard(Game(*this).speedRunner.LevelComplete);
    Invoke("OnLevelCompleteDelay", 1.0f, [this] { OnLevelCompleteDelay(); });
}

// A skip takes the same path as a finished level, so it also earns the tick and saves the next
// index.
void LevelController::SkipLevel() { OnLevelComplete(); }

void LevelController::OnLevelCompleteDelay() {
    if (Game(*this).levelController.controlsCurrentlyVisible) HideInfoStuff();
    Hide(levelTextHideShow);
    Sfx(Game(*this), SFX::woosh);
    if (engine::SceneObject* camera = cameraTransform.Get()) engine::TweenLocalX(*camera, 25.0f, 1.0f);
    // The last level gets its own jingle and no unquieting half a second later; CompletedAllLevels
    // raises Unmute for it instead.
    const bool last = Game(*this).levelController.currentLevel == static_cast<int>(levels.size()) - 1;
    if (!last) {
        Sfx(Game(*this), SFX::endingJingle);
        Invoke("EndJingleUnquietMusic", 0.5f, [this] { EndJingleUnquietMusic(); });
    } else {
        Sfx(Game(*this), SFX::gameCompleteJingle);
    }
    ToggleInGameControl(false);
    // Accept opens no sooner than SuccessStep, which runs from the panel's callback.
    Show(successScreen, [this] { SuccessStep(); });
}

// Splits the flow. After an ordinary level it opens accept and level select at once; after the
// last one both stay closed until AllowPlayerToRestartGameTimer.
void LevelController::SuccessStep() {
    const bool last = Game(*this).levelController.currentLevel == static_cast<int>(levels.size()) - 1;
    LevelCheckbox* box = Game(*this).levelController.currentLevel >= 0 &&
                                 Game(*this).levelController.currentLevel < static_cast<int>(levelCheckboxes.size())
                             ? levelCheckboxes[static_cast<std::size_t>(Game(*this).levelController.currentLevel)].Get()
                             : nullptr;
    if (!last) {
        SetText(pressButtonToContinueTextText, "点击屏幕任意位置进入下一关");
        Show(pressButtonToContinueText);
        canMoveToNextLevel = true;
        Game(*this).levelController.levelSelectIsPossible = true;
        NotifyLevelSelect(Game(*this).levelController.levelSelectIsPossible);
        SaveLoadData::SaveState(GetScene(), Game(*this).levelController.currentLevel + 1);
        if (box) box->AddTick([] {});
        return;
    }
    SaveLoadData::SaveState(GetScene(), Game(*this).levelController.currentLevel + 1);
    if (SpeedrunMode()) {
        const float total = Game(*this).speedRunner.totalRunTime;
        // The whole seconds are rounded down: 754.9 is logged as 754.
        engine::Log::Info("Speedrun Time: {0} : RoundedTo -> {1}", total, static_cast<long long>(std::floor(total)));
        // The run is over: its time is compared with the best and kept if better.
        RaiseIfHeard(Game(*this).speedRunner.EndTimer);
    }
    if (box) {
        // A level chosen in level select meanwhile has ended this run.
        box->AddTick([this, run = levelSelectChoices_] {
            // The tick's callback waits in the checkbox, not among this controller's own invokes,
            // so cancelling those does not reach it. The count copied when the tick began is
            // compared instead: a choice made meanwhile turns 0 into 1 and the end screen is not
            // scheduled. Otherwise it comes about 3.5 s after the tick starts, 1.5 s for the tick
            // and 2 s here.
            if (run == levelSelectChoices_) Invoke("CompletedAllLevels", 2.0f, [this] { CompletedAllLevels(); });
        });
    } else {
        Invoke("CompletedAllLevels", 2.0f, [this] { CompletedAllLevels(); });
    }
}

void LevelController::EndJingleUnquietMusic() { RaiseIfHeard(Game(*this).audioManager.EndJingleCompleteUnmute); }

void LevelController::CompletedAllLevels() {
    RaiseIfHeard(Game(*this).changeBackgroundColors.ToGreen);
    SaveLoadData::CompletedGame(GetScene());
    // levelSelectIsPossible is still false from OnLevelComplete, so the button stays off until the
    // restart prompt appears.
    NotifyLevelSelect(Game(*this).levelController.levelSelectIsPossible);
    Hide(successScreen);
    SetText(titleScreenTitle, "谢谢游玩！");
    TurnOnParticles();
    Show(titleScreen);
    RaiseIfHeard(Game(*this).audioManager.Unmute);
    // For these 5 s canMoveToNextLevel is still false, so a press cannot skip past the end title.
    Invoke("AllowPlayerToRestartGameTimer", 5.0f, [this] { AllowPlayerToRestartGameTimer(); });
}

void LevelController::AllowPlayerToRestartGameTimer() {
    SetText(pressButtonToContinueTextText, "点击屏幕任意位置重新开始游戏");
    Show(pressButtonToContinueText);
    canMoveToNextLevel = true;
    Game(*this).levelController.levelSelectIsPossible = true;
    NotifyLevelSelect(Game(*this).levelController.levelSelectIsPossible);
    // The row is emptied for the new round, which begins when the next accept wraps to level 0.
    for (const Ref<LevelCheckbox>& box : levelCheckboxes) {
        if (LevelCheckbox* b = box.Get()) b->RemoveTick();
    }
}

void LevelController::OnForceLoadLevel(int lvlNumber) {
    if (!Game(*this).levelController.levelFullyLoaded) return;
    Game(*this).levelController.levelFullyLoaded = false;
    RaiseIfHeard(Game(*this).changeBackgroundColors.ToYellow);
    GetScene().Events().SetSelected(nullptr);
    // Must come before StartLevel: it kills camera tweens and cancels invokes, and run afterwards
    // it would stop the new level's own slide and leave levelFullyLoaded false.
    ClearScreensForChosenLevel();
    Game(*this).levelController.currentLevel = lvlNumber;
    StartLevel();
}

// The chosen level starts as from the success screen's Accept: whatever the
// screen before it still had running (a completion on its way, the end title
// and its confetti, the restart prompt) goes, so none of it lands on the new
// level.
void LevelController::ClearScreensForChosenLevel() {
    CancelAllInvokes();
    ++levelSelectChoices_;  // the last level's tick no longer ends the game
    engine::TweenManager& tweens = GetScene().Tweens();
    for (const Ref<HideShowRectTransform>* panel : {&titleScreen, &successScreen, &pressButtonToContinueText}) {
        // Stops a show that is still running, so that it does not work against the Hide that
        // follows here or in StartLevel.
        if (HideShowRectTransform* p = panel->Get()) tweens.Kill(p->tweenId);
    }
    // A slide out to x = 25 may still be running and would pull against StartLevel's slide back to
    // 0.
    if (engine::SceneObject* camera = cameraTransform.Get()) tweens.KillByTarget(camera);
    Hide(titleScreen);
    for (const Ref<engine::ParticleEmitter>* emitter : {&gameWinAboveParticles, &gameWinExplosionParticles}) {
        if (engine::ParticleEmitter* e = emitter->Get()) e->Stop();
    }
    canMoveToNextLevel = false;
    // The chosen level counts as the first start. Left true, the accept after its success screen
    // would play the same level again instead of calling NextLevel.
    startingGame = false;
    // SlideInEnded allows skipping again once the chosen level is in place.
    Game(*this).levelController.skippingIsPossible = false;
    RaiseIfHeard(Game(*this).genericPauseMenuController.SetSkipButtonInteractible, false);
}

// ------------------------------------------------------------- controls

void LevelController::MenuToggle(const engine::InputCallbackContext&) { DoMenuToggle(); }
void LevelController::DebugNextLevel(const engine::InputCallbackContext&) { NextLevel(); }
void LevelController::DebugPrevLevel(const engine::InputCallbackContext&) { PrevLevel(); }

void LevelController::OpenFullGameURL(const engine::InputCallbackContext&) {
    engine::OpenWebLink(GetScene().GetPlatform(), fullGameUrl);
}

void LevelController::ShowInfoStuff() { Show(controlTextWrapper); }
void LevelController::HideInfoStuff() { Hide(controlTextWrapper); }

// The flag outlasts a level: OnLevelCompleteDelay hides the text without clearing it, and
// StartLevel shows the text again if it is still set.
void LevelController::ToggleInfoStuff() {
    Game(*this).levelController.controlsCurrentlyVisible = !Game(*this).levelController.controlsCurrentlyVisible;
    if (Game(*this).levelController.controlsCurrentlyVisible)
        ShowInfoStuff();
    else
        HideInfoStuff();
}

// Windowed mode has a fixed size; full screen uses the display size recorded in Start.
void LevelController::FullscreenToggle() {
    engine::Platform& platform = GetScene().GetPlatform();
    if (platform.IsFullScreen())
        platform.SetWindowed({1200, 800});
    else
        platform.SetFullScreen({screenWidth, screenHeight});
}

void LevelController::TurnOnParticles() {
    if (particlesDisabled) return;
    if (engine::ParticleEmitter* p = gameWinAboveParticles.Get()) p->Play();
    if (engine::ParticleEmitter* p = gameWinExplosionParticles.Get()) p->Play();
}

void LevelController::TurnOffParticles() {
    if (engine::ParticleEmitter* p = gameWinAboveParticles.Get()) p->Stop();
}

}  // namespace halfway
