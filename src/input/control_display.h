#pragma once

#include <string_view>

#include "board/game_types.h"

namespace engine {
class SceneObject;
}

namespace halfway {

// Shows the gamepad hints or the keyboard hints, whichever fits the input
// method in use.
class ControlDisplay : public Component {
public:
    static constexpr std::string_view kTypeName = "ControlDisplay";

    Ref<engine::SceneObject> Gamepad;
    Ref<engine::SceneObject> Keyboard;

    void OnControlInputChanged();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace halfway
