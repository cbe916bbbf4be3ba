/*
 * Holds the state and the steps of the game's flow. The scene fills in the references, events
 * arrive through the connections kept at the end of the class, and the steps hand over to one
 * another by callbacks and timed invokes. canMoveToNextLevel and startingGame decide what an
 * accept does, while the level index and the flags shared with other components live in the game
 * context. Awake has to run before OnEnable and Start, because it creates inputActions.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/game_types.h"
#include "common/pref_keys.h"
#include "engine/event/connection.h"
#include "engine/scene/prefab.h"

namespace engine {
class ParticleEmitter;
class SceneObject;
class TextLabel;
struct InputCallbackContext;
}  // namespace engine

namespace halfway {

class HideShowRectTransform;
class LevelCheckbox;
class PlayerActions;
class StageCurtain;

// Runs the game's flow: title, levels, success and end screens.
class LevelController : public Component {
public:
    static constexpr std::string_view kTypeName = "LevelController";

    // Scene settings.
    Ref<HideShowRectTransform> titleScreen;
    Ref<engine::TextLabel> titleScreenTitle;
    Ref<HideShowRectTransform> successScreen;
    Ref<HideShowRectTransform> pressButtonToContinueText;
    Ref<engine::TextLabel> pressButtonToContinueTextText;
    Ref<HideShowRectTransform> levelTextHideShow;
    Ref<engine::TextLabel> levelText;
    Ref<HideShowRectTransform> versionStringText;
    Ref<HideShowRectTransform> controlTextWrapper;
    // Its local x is tweened to 0 for play and to 25 for the success screen.
    Ref<engine::SceneObject> cameraTransform;
    Ref<StageCurtain> stageCurtain;
    Ref<engine::ParticleEmitter> gameWinAboveParticles;
    Ref<engine::ParticleEmitter> gameWinExplosionParticles;
    Color noLengthRemainingTextColor{1.0f, 0.0f, 0.0f, 1.0f};
    // Indexed by the shared currentLevel; each prefab's name is shown in levelText.
    std::vector<engine::Prefab> levels;
    // In the same order as levels. This list's length, not that of levels, decides whether a
    // loaded save is past the end.
    std::vector<Ref<LevelCheckbox>> levelCheckboxes;
    Ref<engine::SceneObject> LeftMove;
    Ref<engine::SceneObject> RightMove;
    Ref<engine::SceneObject> ClickToContinue;
    Ref<engine::SceneObject> levelScreen;
    std::string particlesDisabledPrefKey = std::string(prefkeys::kParticlesDisabled);
    // The store page OpenFullGameURL opens.
    std::string fullGameUrl = "https://meethalfway.example/store";

    // Instance state.
    std::unique_ptr<PlayerActions> inputActions;
    // Display size read in Start; 0 before that.
    int screenWidth = 0;
    int screenHeight = 0;
    // Whether an accept is taken; each accept clears it.
    bool canMoveToNextLevel = false;
    // True until the first accept or level select choice; it makes that accept play the current
    // level instead of the next.
    bool startingGame = true;
    // Null between levels and when the index is out of range, so check it before use.
    Ref<engine::SceneObject> currentLevelObject;
    bool particlesDisabled = false;

    // Defined in the source file, where PlayerActions is complete, as the unique_ptr needs.
    LevelController();
    ~LevelController() override;

    // Input handlers.
    void AcceptPressed(const engine::InputCallbackContext& context);
    void MenuToggle(const engine::InputCallbackContext& context);
    void DoMenuToggle() {}
    void DebugNextLevel(const engine::InputCallbackContext& context);
    void DebugPrevLevel(const engine::InputCallbackContext& context);
    void OpenFullGameURL(const engine::InputCallbackContext& context);

    // Controls of the scene (the pause menu's buttons).
    void SkipLevel();
    void ToggleInfoStuff();
    void FullscreenToggle();
    void TurnOffParticles();
    void TurnOnParticles();

    // Steps of the flow.
    void ShowInfoStuff();
    void HideInfoStuff();
    void SetStartLevel();
    void ShowTitleScreen();
    void StartLevel();
    void LoadCurrentLevel();
    void RemoveCurrentLevel();
    void UpdateLvlText();
    void NextLevel();
    void PrevLevel();
    void ToggleInGameControl(bool inGame);
    void OnLevelComplete();
    void OnForceLoadLevel(int lvlNumber);
    void OnLevelCompleteDelay();
    void EndJingleUnquietMusic();
    void CompletedAllLevels();
    void AllowPlayerToRestartGameTimer();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

private:
    void NotifyLevelSelect(bool isInteractable);
    void SuccessStep();
    void SlideInEnded();
    void ClearScreensForChosenLevel();
    bool SpeedrunMode() const;
    // Goes up by one with each level select choice; a pending end of the game compares it with the
    // copy it took.
    int levelSelectChoices_ = 0;
    // Follows OnEnable and OnDisable; the three below last from Start to OnDestroy.
    engine::Connection forceLoadLevel_;
    engine::Connection acceptPressed_;
    engine::Connection menuToggle_;
    engine::Connection levelComplete_;
};

}  // namespace halfway
