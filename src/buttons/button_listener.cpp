#include "buttons/button_listener.h"

#include "board/level.h"
#include "engine/scene/scene_object.h"

namespace halfway {

void ButtonListener::Awake() { level = Owner().GetComponent<Level>(); }

}  // namespace halfway
