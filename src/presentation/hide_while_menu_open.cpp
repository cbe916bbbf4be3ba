/*
 * Makes the target active exactly when the pause menu is closed, calling SetActive only when the
 * state differs.
 */
#include "presentation/hide_while_menu_open.h"

#include "board/game_context.h"
#include "engine/scene/scene_object.h"

namespace halfway {

void HideWhileMenuOpen::LateUpdate() {
    engine::SceneObject* t = target.Get();
    const bool shown = !Game(*this).genericPauseMenuController.menuIsOpen;
    if (t != nullptr && t->ActiveSelf() != shown) t->SetActive(shown);
}

}  // namespace halfway
