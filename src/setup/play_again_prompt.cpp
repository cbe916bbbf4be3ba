#include "setup/play_again_prompt.h"

#include "engine/input/input_system.h"
#include "engine/scene/scene.h"
#include "flow/level_controller.h"

namespace halfway {

void PlayAgainPrompt::OnEnable() {
    LevelController::LevelComplete.Subscribe<&PlayAgainPrompt::OnLevelComplete>(this);
    if (engine::SceneObject* m = message.Get()) m->SetActive(showing_);
}

void PlayAgainPrompt::OnDisable() {
    LevelController::LevelComplete.Unsubscribe<&PlayAgainPrompt::OnLevelComplete>(this);
}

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
    showing_ = false;
    if (onContinue)
        onContinue();
    else
        GetScene().RequestReload();
}

}  // namespace halfway
