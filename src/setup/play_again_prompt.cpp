/*
 * Waits for the level-complete event, shows the message a second later and then polls the keys
 * that go on. The showing_ flag gates the polling, so a key pressed before the message is up does
 * nothing here.
 */
#include "setup/play_again_prompt.h"

#include "board/game_context.h"
#include "engine/input/input_system.h"
#include "engine/scene/scene.h"

namespace halfway {

void PlayAgainPrompt::OnEnable() {
    levelComplete_ =
        engine::Connect<&PlayAgainPrompt::OnLevelComplete>(Game(*this).levelController.LevelComplete, this);
    if (engine::SceneObject* m = message.Get()) m->SetActive(showing_);
}

void PlayAgainPrompt::OnDisable() { levelComplete_ = {}; }

void PlayAgainPrompt::OnLevelComplete() {
    Invoke("Show", kShowAfter, [this] { Show(); });
}

void PlayAgainPrompt::Show() {
    showing_ = true;
    if (engine::SceneObject* m = message.Get()) m->SetActive(true);
}

void PlayAgainPrompt::Update() {
    if (!showing_) return;
    const engine::InputSystem& input = GetScene().Input();
    for (const char* path : {"<Keyboard>/enter", "<Keyboard>/space", "<Keyboard>/numpadEnter", "<Gamepad>/start"}) {
        if (input.WasPressedThisFrame(path)) {
            PlayAgain();
            return;
        }
    }
}

void PlayAgainPrompt::PlayAgain() {
    // Cleared before the callback runs, so Update stops polling and a later key press does not go
    // on again.
    showing_ = false;
    if (onContinue)
        onContinue();
    else
        GetScene().RequestReload();
}

}  // namespace halfway
