#include "flow/level_controller.h"

#include <fmt/format.h>

#include <cmath>

#include "audio/audio_manager.h"
#include "audio/sfx.h"
#include "audio/sound_effects.h"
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

void Show(const Ref<HideShowRectTransform>& panel, std::function<void()> callback = {}) {
    if (HideShowRectTransform* p = panel.Get()) p->Show(std::move(callback));
}

void Hide(const Ref<HideShowRectTransform>& panel, std::function<void()> callback = {}) {
    if (HideShowRectTransform* p = panel.Get()) p->Hide(std::move(callback));
}

void SetText(const Ref<engine::TextLabel>& label, std::string text) {
    if (engine::TextLabel* l = label.Get()) l->text = std::move(text);
}

void Sfx(SFX sfx) {
    if (SoundEffects::PlaySFX.HasListeners()) SoundEffects::PlaySFX.Raise(sfx);
}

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
    inputActions = std::make_unique<PlayerActions>(GetScene().Input());
    noLengthRemainingColor = noLengthRemainingTextColor;
    canMoveToNextLevel = false;
    hasCutArmThisAttempt = false;
    controlsEnabled = false;
    forceReset = false;
    skippingIsPossible = false;
    levelSelectIsPossible = false;
    if (GetScene().Prefs().HasKey(particlesDisabledPrefKey)) particlesDisabled = true;
}

void LevelController::OnEnable() {
    inputActions->Enable();
    ForceLoadLevel.Subscribe<&LevelController::OnForceLoadLevel>(this);
}

void LevelController::OnDisable() {
    inputActions->Disable();
    ForceLoadLevel.Unsubscribe<&LevelController::OnForceLoadLevel>(this);
}

void LevelController::Start() {
    inputActions->GameControl().Accept()->Performed.Subscribe<&LevelController::AcceptPressed>(this);
    inputActions->GameControl().Menu()->Performed.Subscribe<&LevelController::MenuToggle>(this);
    LevelComplete.Subscribe<&LevelController::OnLevelComplete>(this);
    subscribed_ = true;
    if (StageCurtain* curtain = stageCurtain.Get())
        curtain->FadeOut(0.1f, [this] { ShowTitleScreen(); });
    else
        ShowTitleScreen();
    const engine::Resolution display = GetScene().GetPlatform().DisplayResolution();
    screenHeight = display.height;
    screenWidth = display.width;
    SetStartLevel();
}

void LevelController::OnDestroy() {
    if (inputActions) inputActions->Disable();
    ForceLoadLevel.Unsubscribe<&LevelController::OnForceLoadLevel>(this);
    if (!subscribed_) return;
    inputActions->GameControl().Accept()->Performed.Unsubscribe<&LevelController::AcceptPressed>(this);
    inputActions->GameControl().Menu()->Performed.Unsubscribe<&LevelController::MenuToggle>(this);
    LevelComplete.Unsubscribe<&LevelController::OnLevelComplete>(this);
}

// ------------------------------------------------------------- the flow

void LevelController::SetStartLevel() {
    if (SpeedrunMode()) SaveLoadData::ClearSave();
    SaveLoadData::LoadState(static_cast<int>(levelCheckboxes.size()));
    if (currentLevel + 1 > static_cast<int>(levelCheckboxes.size())) {
        currentLevel = 0;
        SaveLoadData::ClearSave();
    }
    for (int i = 0; i < currentLevel; ++i) {
        if (LevelCheckbox* box = levelCheckboxes[static_cast<std::size_t>(i)].Get()) box->AddTick([] {});
    }
}

void LevelController::NotifyLevelSelect(bool isInteractable) {
    RaiseIfHeard(GenericPauseMenuController::SetLevelSelectButtonInteractible, isInteractable, hasCompletedGame);
}

void LevelController::ShowTitleScreen() {
    Show(titleScreen, [this] {
        skippingIsPossible = true;
        canMoveToNextLevel = true;
        levelSelectIsPossible = true;
        NotifyLevelSelect(levelSelectIsPossible);
    });
    SetText(pressButtonToContinueTextText, "点击屏幕任意位置开始游戏");
    Show(pressButtonToContinueText);
    Show(versionStringText);
    RaiseIfHeard(ChangeBackgroundColors::ToGreen);
    ToggleInGameControl(false);
}

void LevelController::ToggleInGameControl(bool inGame) {
    if (engine::SceneObject* o = LeftMove.Get()) o->SetActive(inGame);
    if (engine::SceneObject* o = RightMove.Get()) o->SetActive(inGame);
    if (engine::SceneObject* o = ClickToContinue.Get()) o->SetActive(!inGame);
}

void LevelController::AcceptPressed(const engine::InputCallbackContext&) {
    if (!canMoveToNextLevel) return;
    canMoveToNextLevel = false;
    Hide(titleScreen);
    Show(versionStringText);
    if (startingGame) {
        StartLevel();
        startingGame = false;
        Hide(pressButtonToContinueText);
    } else {
        NextLevel();
    }
    if (engine::ParticleEmitter* p = gameWinAboveParticles.Get()) p->Stop();
}

void LevelController::StartLevel() {
    levelFullyLoaded = false;
    SaveLoadData::LevelStarted();
    levelOver = false;
    RaiseIfHeard(AudioManager::Unmute);
    if (currentLevel == 0) {
        TimeKeeper::Instance().ResetTimer();
        RaiseIfHeard(SpeedRunner::ResetTimer);
        hasRestartedThisGame = false;
        hasUndoedThisGame = false;
        SaveLoadData::SaveState(kCurrentLevel);
    }
    LoadCurrentLevel();
    UpdateLvlText();
    Sfx(SFX::woosh);
    hasCutArmThisLevel = false;
    hasCutArmThisAttempt = false;
    RaiseIfHeard(ChangeBackgroundColors::ToYellow);
    if (engine::SceneObject* camera = cameraTransform.Get()) {
        engine::TweenLocalX(*camera, 0.0f, 1.0f).OnComplete([this] { SlideInEnded(); });
    } else {
        SlideInEnded();
    }
    Hide(successScreen);
    Hide(pressButtonToContinueText);
    controlsEnabled = true;
    GetScene().Events().SetSelected(nullptr);
    RaiseIfHeard(SpeedRunner::LevelStart);
    TimeKeeper::Instance().StartTimer();
    if (controlsCurrentlyVisible) ShowInfoStuff();
    Show(levelTextHideShow);
    ToggleInGameControl(true);
}

void LevelController::SlideInEnded() {
    skippingIsPossible = true;
    RaiseIfHeard(GenericPauseMenuController::SetSkipButtonInteractible, !SpeedrunMode());
    NotifyLevelSelect(!SpeedrunMode());
    SaveLoadData::SaveState(kCurrentLevel);
    levelFullyLoaded = true;
}

void LevelController::LoadCurrentLevel() {
    RemoveCurrentLevel();
    if (currentLevel < 0 || currentLevel >= static_cast<int>(levels.size())) return;
    const engine::Prefab& level = levels[static_cast<std::size_t>(currentLevel)];
    currentLevelObject = &GetScene().Instantiate(level, levelScreen.Get());
}

void LevelController::RemoveCurrentLevel() {
    if (engine::SceneObject* live = currentLevelObject.Get()) GetScene().DestroyImmediate(*live);
    currentLevelObject = nullptr;
}

void LevelController::UpdateLvlText() {
    const std::string name = currentLevel >= 0 && currentLevel < static_cast<int>(levels.size())
                                 ? levels[static_cast<std::size_t>(currentLevel)].name
                                 : "";
    SetText(levelText, fmt::format("{} - {}", currentLevel, name));
}

void LevelController::NextLevel() {
    RemoveCurrentLevel();
    ++currentLevel;
    if (currentLevel >= static_cast<int>(levels.size())) currentLevel = 0;
    StartLevel();
}

void LevelController::PrevLevel() {
    --currentLevel;
    if (currentLevel < 0) currentLevel = static_cast<int>(levels.size()) - 1;
    StartLevel();
}

void LevelController::OnLevelComplete() {
    if (!particlesDisabled) {
        if (engine::ParticleEmitter* p = gameWinExplosionParticles.Get()) p->Play();
    }
    skippingIsPossible = false;
    levelSelectIsPossible = false;
    RaiseIfHeard(GenericPauseMenuController::SetSkipButtonInteractible, false);
    TimeKeeper::Instance().StopTimer();
    controlsEnabled = false;
    levelOver = true;
    RaiseIfHeard(SpeedRunner::LevelComplete);
    Invoke("OnLevelCompleteDelay", 1.0f, [this] { OnLevelCompleteDelay(); });
}

void LevelController::SkipLevel() { OnLevelComplete(); }

void LevelController::OnLevelCompleteDelay() {
    if (controlsCurrentlyVisible) HideInfoStuff();
    Hide(levelTextHideShow);
    Sfx(SFX::woosh);
    if (engine::SceneObject* camera = cameraTransform.Get()) engine::TweenLocalX(*camera, 25.0f, 1.0f);
    const bool last = currentLevel == static_cast<int>(levels.size()) - 1;
    if (!last) {
        Sfx(SFX::endingJingle);
        Invoke("EndJingleUnquietMusic", 0.5f, [this] { EndJingleUnquietMusic(); });
    } else {
        Sfx(SFX::gameCompleteJingle);
    }
    ToggleInGameControl(false);
    Show(successScreen, [this] { SuccessStep(); });
}

void LevelController::SuccessStep() {
    const bool last = currentLevel == static_cast<int>(levels.size()) - 1;
    LevelCheckbox* box = currentLevel >= 0 && currentLevel < static_cast<int>(levelCheckboxes.size())
                             ? levelCheckboxes[static_cast<std::size_t>(currentLevel)].Get()
                             : nullptr;
    if (!last) {
        SetText(pressButtonToContinueTextText, "点击屏幕任意位置进入下一关");
        Show(pressButtonToContinueText);
        canMoveToNextLevel = true;
        levelSelectIsPossible = true;
        NotifyLevelSelect(levelSelectIsPossible);
        SaveLoadData::SaveState(currentLevel + 1);
        if (box) box->AddTick([] {});
        return;
    }
    SaveLoadData::SaveState(currentLevel + 1);
    if (SpeedrunMode()) {
        const float total = SpeedRunner::totalRunTime;
        engine::Log::Info("Speedrun Time: {0} : RoundedTo -> {1}", total, static_cast<long long>(std::floor(total)));
        // The run is over: its time is compared with the best and kept if better.
        RaiseIfHeard(SpeedRunner::EndTimer);
    }
    if (box) {
        // A level chosen in level select meanwhile has ended this run.
        box->AddTick([this, run = levelSelectChoices_] {
            if (run == levelSelectChoices_) Invoke("CompletedAllLevels", 2.0f, [this] { CompletedAllLevels(); });
        });
    } else {
        Invoke("CompletedAllLevels", 2.0f, [this] { CompletedAllLevels(); });
    }
}

void LevelController::EndJingleUnquietMusic() { RaiseIfHeard(AudioManager::EndJingleCompleteUnmute); }

void LevelController::CompletedAllLevels() {
    RaiseIfHeard(ChangeBackgroundColors::ToGreen);
    SaveLoadData::CompletedGame();
    NotifyLevelSelect(levelSelectIsPossible);
    Hide(successScreen);
    SetText(titleScreenTitle, "谢谢游玩！");
    TurnOnParticles();
    Show(titleScreen);
    RaiseIfHeard(AudioManager::Unmute);
    Invoke("AllowPlayerToRestartGameTimer", 5.0f, [this] { AllowPlayerToRestartGameTimer(); });
}

void LevelController::AllowPlayerToRestartGameTimer() {
    SetText(pressButtonToContinueTextText, "点击屏幕任意位置重新开始游戏");
    Show(pressButtonToContinueText);
    canMoveToNextLevel = true;
    levelSelectIsPossible = true;
    NotifyLevelSelect(levelSelectIsPossible);
    for (const Ref<LevelCheckbox>& box : levelCheckboxes) {
        if (LevelCheckbox* b = box.Get()) b->RemoveTick();
    }
}

void LevelController::OnForceLoadLevel(int lvlNumber) {
    if (!levelFullyLoaded) return;
    levelFullyLoaded = false;
    RaiseIfHeard(ChangeBackgroundColors::ToYellow);
    GetScene().Events().SetSelected(nullptr);
    ClearScreensForChosenLevel();
    currentLevel = lvlNumber;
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
        if (HideShowRectTransform* p = panel->Get()) tweens.Kill(p->tweenId);
    }
    if (engine::SceneObject* camera = cameraTransform.Get()) tweens.KillByTarget(camera);
    Hide(titleScreen);
    for (const Ref<engine::ParticleEmitter>* emitter : {&gameWinAboveParticles, &gameWinExplosionParticles}) {
        if (engine::ParticleEmitter* e = emitter->Get()) e->Stop();
    }
    canMoveToNextLevel = false;
    startingGame = false;
    skippingIsPossible = false;
    RaiseIfHeard(GenericPauseMenuController::SetSkipButtonInteractible, false);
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

void LevelController::ToggleInfoStuff() {
    controlsCurrentlyVisible = !controlsCurrentlyVisible;
    if (controlsCurrentlyVisible)
        ShowInfoStuff();
    else
        HideInfoStuff();
}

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
