#pragma once

#include <string_view>

#include "board/game_types.h"

namespace engine {
class SceneObject;
}

namespace halfway {

// Keeps an object (the on-screen menu button) out of sight while the pause
// menu is open, where it would only lie on top of the menu.
class HideWhileMenuOpen : public Component {
public:
    static constexpr std::string_view kTypeName = "HideWhileMenuOpen";

    Ref<engine::SceneObject> target;

protected:
    void LateUpdate() override;
};

}  // namespace halfway
