#pragma once

#include <string_view>

#include "common/singleton.h"

namespace halfway {

// A stopwatch the level flow runs for every level.
class TimeKeeper : public Singleton<TimeKeeper> {
public:
    static constexpr std::string_view kTypeName = "TimeKeeper";

    bool runTimer = false;
    float currentTime = 0.0f;

    void StartTimer();
    // Returns the seconds counted since the last start.
    float StopTimer();
    void ResetTimer();

protected:
    void Update() override;
};

}  // namespace halfway
