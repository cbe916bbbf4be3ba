#pragma once

#include <string_view>

#include "common/singleton.h"

namespace halfway {

// Statistics hooks. They count but report nowhere: the game sends nothing.
class StatSender : public Singleton<StatSender> {
public:
    static constexpr std::string_view kTypeName = "StatSender";

    int totalRestarts = 0;
    int totalUndos = 0;
    int totalMoves = 0;

    void SendLevelSuccessStatistic(int level, float timeToComplete) {
        (void)level;
        (void)timeToComplete;
    }
    void SendCompletedAllLevels() {}
    void FollowedLink() {}
};

}  // namespace halfway
