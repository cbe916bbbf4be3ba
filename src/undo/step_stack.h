#pragma once

#include <string_view>

#include "board/game_types.h"

namespace halfway {

// The level's undo list: one whole-board snapshot per step.
class StepStack : public Component {
public:
    static constexpr std::string_view kTypeName = "StepStack";

    // Demands an immediate restart of the level.
    static inline GameEvent<> ForceRestart;
};

}  // namespace halfway
