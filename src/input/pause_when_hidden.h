#pragma once

#include <string_view>

#include "board/game_types.h"

namespace halfway {

class LevelController;
class PauseMenu;

// A phone's app switch or screen-off hides the game mid-level: it opens the
// pause menu then, so coming back shows the menu instead of a level that runs
// on under the player's thumbs.
class PauseWhenHidden : public Component {
public:
    static constexpr std::string_view kTypeName = "PauseWhenHidden";

    Ref<PauseMenu> menu;
    Ref<LevelController> flow;  // a level is on screen while it holds one

protected:
    void OnApplicationPause(bool paused) override;
};

}  // namespace halfway
