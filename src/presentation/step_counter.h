#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "board/game_types.h"
#include "level_format/level_data.h"

namespace engine {
class TextLabel;
}

namespace halfway {

class LevelController;

// Beside the level label: the steps of this attempt (moves since the start
// or the last restart, an undo taking one back) against the level's par.
class StepCounter : public Component {
public:
    static constexpr std::string_view kTypeName = "StepCounter";

    Ref<LevelController> flow;
    std::shared_ptr<const std::vector<LevelData>> levels;
    Ref<engine::TextLabel> label;

    // The undo list holds two entries at the start and one more per step.
    static int StepsOf(std::size_t snapshots) { return snapshots > 2 ? static_cast<int>(snapshots - 2) : 0; }

protected:
    void LateUpdate() override;
};

}  // namespace halfway
