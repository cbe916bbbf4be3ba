#pragma once

#include <string_view>

#include "board/game_types.h"
#include "engine/scene/routine.h"

namespace engine {
class TextLabel;
}

namespace halfway {

// The quit and delete-save buttons. Deleting takes two presses within 5 s,
// then reloads the scene so the game starts again from level 0.
class QuitGame : public Component {
public:
    static constexpr std::string_view kTypeName = "QuitGame";
    static constexpr float kConfirmSeconds = 5.0f;

    // The delete-save button's label; it is shaken through its parent object.
    Ref<engine::TextLabel> restartGameText;
    // The same label on the web build's variant of the button.
    Ref<engine::TextLabel> restartGameTextWebGL;
    // Armed: from the first press until the second one or the reset.
    bool hasSeenConfirmMessage = false;

    // Button actions.
    void QuitTheGameAlready();
    void RestartTheGame();

    void ConfirmRestartGame();
    void ResetConfirmRestartGame();
    engine::Routine ResetTimer();

protected:
    // The menu closed: a press made before it no longer counts.
    void OnDisable() override;

private:
    void SetLabels(const char* caption);
    // When the button was armed, by the scene's clock: a second press after
    // kConfirmSeconds arms again, whatever became of the reset routine.
    double armedAt_ = 0.0;
};

}  // namespace halfway
