/*
 * Applies game state to the pause menu: which buttons can be pressed, what the level select label
 * says, and where directional navigation leads. While enabled, it listens for two events in the
 * game context that carry the new button states. Speedrun mode overrides both, keeping skip and
 * level select disabled. The key-bindings panel is opened and closed here, with the selection
 * moved along.
 */
#include "input/generic_pause_menu_controller.h"

#include "board/game_context.h"
#include "common/pref_keys.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text_label.h"

namespace halfway {
namespace {

engine::Button* ButtonOn(const Ref<engine::SceneObject>& object) {
    engine::SceneObject* o = object.Get();
    return o ? o->GetComponent<engine::Button>() : nullptr;
}

}  // namespace

// The presence of the key decides, not its value: a stored false or 0 would still count as
// speedrun mode.
bool GenericPauseMenuController::SpeedrunMode() const { return GetScene().Prefs().HasKey(prefkeys::kSpeedrun); }

void GenericPauseMenuController::OnEnable() {
    // Opening the menu always resets the selection to the first item of the layout in use.
    GetScene().Events().SetSelected(isWebGL ? baseUIFirstSelectedWebGL.Get() : baseUIFirstSelected.Get());
    setSkipButtonInteractible_ = engine::Connect<&GenericPauseMenuController::SetSkipButton>(
        Game(*this).genericPauseMenuController.SetSkipButtonInteractible, this);
    setLevelSelectButtonInteractible_ = engine::Connect<&GenericPauseMenuController::SetLevelSelectButton>(
        Game(*this).genericPauseMenuController.SetLevelSelectButtonInteractible, this);
}

void GenericPauseMenuController::OnDisable() {
    setSkipButtonInteractible_ = {};
    setLevelSelectButtonInteractible_ = {};
}

void GenericPauseMenuController::SetSkipButton(bool isInteractable) {
    if (engine::Button* b = ButtonOn(isWebGL ? skipLevelButtonWebGL : skipLevelButton))
        b->interactable = isInteractable && !SpeedrunMode();
}

void GenericPauseMenuController::SetLevelSelectButton(bool isInteractable, bool hasCompletedGame) {
    const bool speedrun = SpeedrunMode();
    // Unlocking and `isInteractable` are separate: an unlocked level select passed false is
    // disabled but still labelled "level select". Speedrun mode takes precedence in the label too,
    // even after the game is completed.
    const bool unlocked = forceLevelSelectAvailable || hasCompletedGame;
    engine::Button* button = ButtonOn(levelSelectButton);
    if (button) button->interactable = isInteractable && unlocked && !speedrun;
    if (engine::SceneObject* o = levelSelectButton.Get()) {
        // The label may sit on the button's own object or on a child, and the own one is
        // preferred.
        engine::TextLabel* label = o->GetComponent<engine::TextLabel>();
        if (!label) label = o->GetComponentInChildren<engine::TextLabel>();
        if (label) {
            label->text = speedrun   ? "not available in speedrun mode"
                          : unlocked ? "level select"
                                     : "<size=30>complete game to unlock level select</size>";
        }
    }
    // Navigation must not lead to a disabled button. When level select is unreachable its
    // neighbours link past it: full screen goes left to speedrun, speedrun goes right to full
    // screen, and hide controls goes up to full screen. A missing neighbour leaves the link null.
    const bool reachable = button && button->interactable;
    engine::SceneObject* target = reachable ? levelSelectButton.Get() : nullptr;
    if (engine::Button* b = fullScreenButton.Get())
        b->navigation.selectOnLeft = target ? target : speedrunModeButton ? &speedrunModeButton->Owner() : nullptr;
    if (engine::Button* b = hideControlsButton.Get())
        b->navigation.selectOnUp = target ? target : fullScreenButton ? &fullScreenButton->Owner() : nullptr;
    if (engine::Button* b = speedrunModeButton.Get())
        b->navigation.selectOnRight = target ? target : fullScreenButton ? &fullScreenButton->Owner() : nullptr;
}

void GenericPauseMenuController::OpenKeyBindings() {
    if (engine::SceneObject* p = keyBindingsPanel.Get()) p->SetActive(true);
    GetScene().Events().SetSelected(keyBindingFirstSelected.Get());
}

void GenericPauseMenuController::CloseKeyBindings() {
    if (engine::SceneObject* p = keyBindingsPanel.Get()) p->SetActive(false);
    GetScene().Events().SetSelected(baseUIFirstSelected.Get());
}

// The value is stored as given, without clamping, in the game context rather than in this
// component.
void GenericPauseMenuController::SetControllerDeadZone(float value) {
    engine::Log::Info("Setting Value To: {0}", value);
    Game(*this).genericPauseMenuController.deadzone = value;
}

}  // namespace halfway
