#pragma once

#include <string_view>
#include <vector>

#include "board/game_types.h"
#include "engine/scene/prefab.h"

namespace halfway {

// Runs the game's flow: title, levels, success and end screens.
class LevelController : public Component {
public:
    static constexpr std::string_view kTypeName = "LevelController";

    // The level templates, in play order.
    std::vector<engine::Prefab> levels;

    // The two hands met.
    static inline GameEvent<> LevelComplete;
    // A level index chosen in level select.
    static inline GameEvent<int> ForceLoadLevel;
    // isPaused
    static inline GameEvent<bool> PauseToggle;

    // Process-wide state; survives scene reloads except where creation resets it.
    static inline int currentLevel = 0;
    static inline bool controlsEnabled = false;
    static inline bool forceReset = false;
    static inline bool hasCompletedGame = false;
    static inline bool levelSelectIsPossible = false;
    static inline bool skippingIsPossible = false;
    static inline bool levelFullyLoaded = false;
    static inline bool controlsCurrentlyVisible = true;
    static inline bool hasRestartedThisGame = false;
    static inline bool hasUndoedThisGame = false;
    static inline bool hasCutArmThisLevel = false;
    static inline bool hasCutArmThisAttempt = false;
    // Colour of a hand's length label at zero; copied from the controller's
    // setting when it is created.
    static inline Color noLengthRemainingColor{0.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace halfway
