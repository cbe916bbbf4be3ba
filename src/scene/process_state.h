#pragma once

namespace halfway {

// Puts every class-wide flag of the game back to the value a fresh process
// starts with, as a relaunch needs. Events keep their listeners.
void ResetProcessFlags();

}  // namespace halfway
