#pragma once

#include <memory>

namespace halfway {

// Puts every class-wide flag of the game back to the value a fresh process
// starts with, as a relaunch needs. Events keep their listeners.
void ResetProcessFlags();

// While it lives, every class-wide event of the game has its listeners set
// aside: a run of the rules on a copy of the board (a hint search) raises
// them without reaching the live game's components.
class ClassWideEventsSetAside {
public:
    ClassWideEventsSetAside();
    ~ClassWideEventsSetAside();
    ClassWideEventsSetAside(const ClassWideEventsSetAside&) = delete;
    ClassWideEventsSetAside& operator=(const ClassWideEventsSetAside&) = delete;

private:
    struct Kept;
    std::unique_ptr<Kept> kept_;
};

}  // namespace halfway
