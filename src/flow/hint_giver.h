#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "board/game_types.h"
#include "scene/level_data.h"

namespace engine {
class TextLabel;
}

namespace halfway {

class LevelController;

// The pause menu's hint: the next step of a shortest way on from the board
// the player has reached, shown for a few seconds over the level. Not in
// speedrun mode.
class HintGiver : public Component {
public:
    static constexpr std::string_view kTypeName = "HintGiver";
    static constexpr float kShowSeconds = 5.0f;

    Ref<LevelController> flow;
    std::shared_ptr<const std::vector<LevelData>> levels;  // as the flow plays them
    Ref<engine::TextLabel> label;

    void ShowHint();
    bool Available() const;
};

}  // namespace halfway
