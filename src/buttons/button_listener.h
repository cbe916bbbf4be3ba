#pragma once

#include <string_view>
#include <vector>

#include "board/button_tile.h"
#include "board/game_types.h"
#include "buttons/level_button.h"

namespace halfway {

class Level;

// Owns the level's buttons and runs the button check after every step: finds
// what stands on each button, flips button tiles, opens and closes the doors
// they drive, and deals with whatever a closing door lands on.
class ButtonListener : public Component {
public:
    static constexpr std::string_view kTypeName = "ButtonListener";

    std::vector<LevelButton> levelButtons;  // evaluated in this order
    Ref<Level> level;                       // found on the same object when created

    // The button check, run after every step, cut, undo and restart.
    void UpdateButtonStates();
    bool SomethingThatCanPushButtonAtPos(CellPos pos) const;
    void ToggleButtonState(TileRef buttonTile, CellPos atPos);
    void DoAction(CellPos atPos, ButtonActionType actionType);
    void DoReleaseAction(CellPos atPos, ButtonActionType actionType);
    void OpenDoor(CellPos atPos);
    void CloseDoor(CellPos atPos);

protected:
    void Awake() override;
};

}  // namespace halfway
