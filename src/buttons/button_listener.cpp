#include "buttons/button_listener.h"

#include "board/level.h"
#include "engine/scene/scene_object.h"
#include "hands/hand_movement.h"

namespace halfway {

void ButtonListener::Awake() { level = Owner().GetComponent<Level>(); }

void ButtonListener::UpdateButtonStates() {
    if (HandMovement::CheckForButton.HasListeners()) HandMovement::CheckForButton.Raise();
}

}  // namespace halfway
