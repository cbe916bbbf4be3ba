#pragma once

#include <string_view>
#include <vector>

#include "board/game_types.h"
#include "buttons/level_button.h"

namespace halfway {

class Level;

// Owns the level's buttons and runs the button check after every step.
class ButtonListener : public Component {
public:
    static constexpr std::string_view kTypeName = "ButtonListener";

    std::vector<LevelButton> levelButtons;  // evaluated in this order
    Ref<Level> level;                       // found on the same object when created

    // The button check, run after every step, cut, undo and restart.
    void UpdateButtonStates();

protected:
    void Awake() override;
};

}  // namespace halfway
