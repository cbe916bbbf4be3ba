/*
 * Adds each frame's delta time to a total while running; stopping keeps the total, and starting
 * again zeroes it.
 */
#include "speedrun/time_keeper.h"

namespace halfway {

void TimeKeeper::StartTimer() {
    currentTime = 0.0f;
    runTimer = true;
}

float TimeKeeper::StopTimer() {
    runTimer = false;
    return currentTime;
}

void TimeKeeper::ResetTimer() { currentTime = 0.0f; }

void TimeKeeper::Update() {
    if (runTimer) currentTime += Time().DeltaTime();
}

}  // namespace halfway
