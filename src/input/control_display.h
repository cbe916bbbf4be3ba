#pragma once

#include <string_view>

#include "board/game_types.h"
#include "engine/event/connection.h"

namespace engine {
class SceneObject;
}

namespace halfway {

// Shows the gamepad hints, the keyboard hints or the touch hints, whichever
// fits the input method in use (the keyboard's stand in for touch when there
// are no touch hints).
class ControlDisplay : public Component {
public:
    static constexpr std::string_view kTypeName = "ControlDisplay";

    Ref<engine::SceneObject> Gamepad;
    Ref<engine::SceneObject> Keyboard;
    Ref<engine::SceneObject> Touch;  // optional

    void OnControlInputChanged();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Connection controlInputChanged_;
};

}  // namespace halfway
