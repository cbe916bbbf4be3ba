#pragma once

#include <string_view>

#include "board/game_types.h"

namespace engine {
class TextLabel;
}

namespace halfway {

class LevelController;
class LevelPreview;

// The words on a level-select entry beside its number: the level's name and
// the player's best step count for it ("lbm_N", see SuccessStats).
class LevelEntryDetails : public Component {
public:
    static constexpr std::string_view kTypeName = "LevelEntryDetails";

    Ref<LevelController> flow;
    Ref<LevelPreview> preview;
    Ref<engine::TextLabel> name;
    Ref<engine::TextLabel> best;

protected:
    void LateUpdate() override;
};

}  // namespace halfway
