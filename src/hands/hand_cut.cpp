// A door closing on an arm.
#include "hands/hand_movement.h"

namespace halfway {

// Doors do not close on arms until the button check is in place.
void HandMovement::OnArmCut(CellPos) {}

}  // namespace halfway
