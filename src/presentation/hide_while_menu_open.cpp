#include "presentation/hide_while_menu_open.h"

#include "engine/scene/scene_object.h"
#include "input/generic_pause_menu_controller.h"

namespace halfway {

void HideWhileMenuOpen::LateUpdate() {
    engine::SceneObject* t = target.Get();
    const bool shown = !GenericPauseMenuController::menuIsOpen;
    if (t != nullptr && t->ActiveSelf() != shown) t->SetActive(shown);
}

}  // namespace halfway
