#pragma once

#include <string_view>

#include "board/game_types.h"

namespace halfway {

// Run and level timers and the stored best times of speedrun mode.
class SpeedRunner : public Component {
public:
    static constexpr std::string_view kTypeName = "SpeedRunner";

    static inline GameEvent<> ResetTimer;
    static inline GameEvent<> LevelStart;
    static inline GameEvent<> LevelComplete;
    static inline GameEvent<> StopTimer;
    static inline GameEvent<> StartTimer;
    static inline GameEvent<> EndTimer;
    // setTo
    static inline GameEvent<bool> PauseTimer;

    // Seconds spent inside levels since the last reset.
    static inline float totalRunTime = 0.0f;
    static inline bool speedRunning = false;
};

}  // namespace halfway
