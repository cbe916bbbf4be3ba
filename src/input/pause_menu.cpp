/*
 * Shows and hides the pause panel and keeps the rest of the game in step with it. Events from the
 * game context leave their latest values in fields, and Open hands these to the panel's
 * controller. Open and Close mirror each other over the shared menuIsOpen flag, the flow's input
 * actions and the PauseToggle event. Whether the menu is open is read from the panel object
 * itself, so no second flag can drift from it. Back removes one layer at a time, and a frame stamp
 * shared with Open limits it to one step per frame.
 */
#include "input/pause_menu.h"

#include "board/game_context.h"
#include "common/pref_keys.h"
#include "engine/input/input_action.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/clock.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"
#include "flow/level_controller.h"
#include "flow/level_overview.h"
#include "input/game_controls.h"
#include "input/generic_pause_menu_controller.h"
#include "input/keybinding_ui_manager.h"
#include "input/player_actions.h"
#include "presentation/idle_tween_animations.h"

namespace halfway {

void PauseMenu::OnEnable() {
    forceLoadLevel_ = engine::Connect<&PauseMenu::OnForceLoadLevel>(Game(*this).levelController.ForceLoadLevel, this);
    setSkipButtonInteractible_ = engine::Connect<&PauseMenu::OnSkipAllowed>(
        Game(*this).genericPauseMenuController.SetSkipButtonInteractible, this);
    setLevelSelectButtonInteractible_ = engine::Connect<&PauseMenu::OnLevelSelectAllowed>(
        Game(*this).genericPauseMenuController.SetLevelSelectButtonInteractible, this);
}

void PauseMenu::OnDisable() {
    // The counterpart of the three assignments in OnEnable; a connection added there needs its
    // line here too.
    forceLoadLevel_ = {};
    setSkipButtonInteractible_ = {};
    setLevelSelectButtonInteractible_ = {};
}

void PauseMenu::OnSkipAllowed(bool isInteractable) { skipAllowed_ = isInteractable; }

void PauseMenu::OnLevelSelectAllowed(bool isInteractable, bool hasCompletedGame) {
    levelSelectAllowed_ = isInteractable;
    gameCompleted_ = hasCompletedGame;
}

// The level number is not needed. Close returns at once when the menu is shut, so loads from
// elsewhere pass through without effect.
void PauseMenu::OnForceLoadLevel(int) { Close(); }

void PauseMenu::OpenLevelSelect() {
    engine::SceneObject* grid = levelSelectPanel.Get();
    if (!grid) return;
    // Reduced motion (background still and particles off): the entries keep still too.
    const engine::PrefsStore& prefs = GetScene().Prefs();
    // Only the presence of the two keys counts, not their stored values, and both must be there.
    if (prefs.HasKey(prefkeys::kParticlesDisabled) && prefs.HasKey(prefkeys::kBackgroundAnimDisabled)) {
        for (IdleTweenAnimations* idle : grid->GetComponentsInChildren<IdleTweenAnimations>()) {
            idle->pulseActive = idle->rotateActive = idle->delayedPunchScaleActive = false;
        }
    }
    // Comes before the loop below: with the overviews disabled first, the first opening would
    // build no grid.
    grid->SetActive(true);
    // The grid is built when its overview is first enabled; later openings
    // must not build a second set.
    for (LevelOverview* overview : grid->GetComponentsInChildren<LevelOverview>()) overview->SetEnabled(false);
    // The first entry takes the selection, so keys and pads can choose.
    for (engine::Selectable* s : grid->GetComponentsInChildren<engine::Selectable>()) {
        // Entries that cannot be navigated to are passed over; if none can, the selection stays
        // where it was.
        if (s->IsNavigable()) {
            s->Select();
            break;
        }
    }
}

void PauseMenu::Start() {
    if (GameControls* controls = GameControls::Instance(GetScene())) {
        if (engine::InputAction* menu = controls->Action("Menu")) {
            menu->Performed.Subscribe<&PauseMenu::OnMenuPressed>(this);
            // Set only once the subscription exists, so OnDestroy has nothing to undo when the
            // controls or the action were absent.
            subscribed_ = true;
        }
    }
}

void PauseMenu::OnDestroy() {
    if (!subscribed_) return;
    if (GameControls* controls = GameControls::Instance(GetScene())) {
        if (engine::InputAction* menu = controls->Action("Menu"))
            menu->Performed.Unsubscribe<&PauseMenu::OnMenuPressed>(this);
    }
}

bool PauseMenu::IsOpen() const {
    const engine::SceneObject* panel = menuPanel.Get();
    return panel && panel->ActiveSelf();
}

// Goes through Back, so a press first leaves the grid or the bindings panel. Toggle shuts the
// whole menu at once.
void PauseMenu::OnMenuPressed(const engine::InputCallbackContext&) {
    if (IsOpen())
        Back();
    else
        Open();
}

void PauseMenu::Toggle() {
    if (IsOpen())
        Close();
    else
        Open();
}

void PauseMenu::Open() {
    if (IsOpen()) return;
    backAtFrame_ = Time().FrameCount();  // the press that opens must not also back out
    Game(*this).genericPauseMenuController.menuIsOpen = true;
    if (engine::SceneObject* panel = menuPanel.Get()) panel->SetActive(true);
    // The pad's Start is Accept: it must not start a level behind the menu.
    if (LevelController* f = flow.Get(); f && f->inputActions) f->inputActions->Disable();
    if (GenericPauseMenuController* c = controller.Get()) {
        // The panel is activated before this, because the controller sits on it and takes button
        // states only while the menu is open.
        c->SetSkipButton(skipAllowed_);
        c->SetLevelSelectButton(levelSelectAllowed_, gameCompleted_);
    }
    // Raised last, so listeners find the panel shown and menuIsOpen already true.
    if (Game(*this).levelController.PauseToggle.HasListeners()) Game(*this).levelController.PauseToggle.Raise(true);
}

void PauseMenu::CloseLevelSelect() {
    engine::SceneObject* grid = levelSelectPanel.Get();
    // Without the check, closing a grid that is not shown would still move the selection.
    if (!grid || !grid->ActiveSelf()) return;
    grid->SetActive(false);
    GetScene().Events().SetSelected(levelSelectButton.Get());
}

void PauseMenu::Close() {
    // The steps below undo Open, so they must not run without it: Enable would otherwise wake the
    // flow's actions unasked.
    if (!IsOpen()) return;
    // A capture must not go on, unseen, binding the next key pressed in play.
    if (KeybindingUIManager* k = keybindings.Get()) k->CancelCapture();
    if (GenericPauseMenuController* c = controller.Get()) c->CloseKeyBindings();
    // Hidden directly, not through CloseLevelSelect, which would select a button on the panel
    // about to vanish.
    if (engine::SceneObject* grid = levelSelectPanel.Get()) grid->SetActive(false);
    if (engine::SceneObject* panel = menuPanel.Get()) panel->SetActive(false);
    GetScene().Events().SetSelected(nullptr);
    Game(*this).genericPauseMenuController.menuIsOpen = false;
    if (LevelController* f = flow.Get(); f && f->inputActions) f->inputActions->Enable();
    if (Game(*this).levelController.PauseToggle.HasListeners()) Game(*this).levelController.PauseToggle.Raise(false);
}

void PauseMenu::Back() {
    const KeybindingUIManager* k = keybindings.Get();
    if (k && k->Waiting()) return;  // Escape is cancelling the capture
    // If Open or Back ran in frame 500, another call in frame 500 is dropped, and one in frame 501
    // counts again.
    if (backAtFrame_ == Time().FrameCount()) return;
    backAtFrame_ = Time().FrameCount();
    if (engine::SceneObject* grid = levelSelectPanel.Get(); grid && grid->ActiveSelf()) {
        CloseLevelSelect();
        return;
    }
    GenericPauseMenuController* c = controller.Get();
    if (c && c->keyBindingsPanel && c->keyBindingsPanel->ActiveSelf()) {
        c->CloseKeyBindings();
        return;
    }
    Close();
}

}  // namespace halfway
