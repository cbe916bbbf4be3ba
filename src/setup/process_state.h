#pragma once

#include <memory>

namespace halfway {

// Puts every class-wide flag of the game back to the value a fresh process
// starts with, as a relaunch needs. Events keep their listeners.
void ResetProcessFlags();

// The listeners of every class-wide event, held apart from the events. A run
// of the rules on a copy of the board (a hint search) keeps its own listeners
// in one and swaps them in for each stretch it runs, then out again, so the
// live game's components never hear it and it never hears them.
class ClassWideListeners {
public:
    ClassWideListeners();  // holds none
    ~ClassWideListeners();
    ClassWideListeners(const ClassWideListeners&) = delete;
    ClassWideListeners& operator=(const ClassWideListeners&) = delete;

    // Trades the events' listeners for the ones held here. Not during a raise.
    void Swap();

private:
    struct Held;
    std::unique_ptr<Held> held_;
};

}  // namespace halfway
