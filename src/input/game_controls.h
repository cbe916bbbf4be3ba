#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "board/game_types.h"

namespace engine {
class InputAction;
class InputActionSet;
class InputDevice;
class VirtualControl;
struct ActionSetDefinition;
struct InputCallbackContext;
}  // namespace engine

namespace halfway {

// The controls a player can rebind, two slots each, in one action set shared
// by every component that reads them, so a new binding acts at once
// everywhere: the keyboard's hand directions, undo, restart, mute and the
// menu. Undo and restart press the key the game's own action set listens to
// (E, R) on a virtual keyboard, so a gamepad button or a new key can do them
// too; a press of that very key is left to the game's own binding, so
// nothing fires twice. Mute calls `onMute`, which the scene sets, for any
// control but M, which the music's own control hears.
class GameControls : public Component {
public:
    static constexpr std::string_view kTypeName = "GameControls";

    // Action names, in the order of the key-bindings panel.
    static constexpr std::array<std::string_view, 12> kActions = {
        "LeftUp",  "LeftDown",  "LeftLeft",  "LeftRight", "RightUp", "RightDown",
        "RightLeft", "RightRight", "Undo", "Restart", "Mute", "Menu"};

    static const engine::ActionSetDefinition& Definition();
    // The scene's one instance (null when the scene has none).
    static GameControls* Instance();

    engine::InputAction* Action(std::string_view name);
    engine::InputActionSet* Set() const { return set_.get(); }
    // Whether any control bound to the action is held now.
    bool IsHeld(std::string_view name) const;

    std::function<void()> onMute;
    void OnMutePressed(const engine::InputCallbackContext& context);

    GameControls();
    ~GameControls() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Forward;
    void EnsureSet();
    void RefreshDevices(const engine::InputDevice* leaving);
    void OnDeviceAdded(engine::InputDevice& device);
    void OnDeviceRemoved(engine::InputDevice& device);
    void OnForwardStarted(const engine::InputCallbackContext& context);
    void OnForwardCanceled(const engine::InputCallbackContext& context);
    Forward* ForwardOf(const engine::InputAction* action);

    std::unique_ptr<engine::InputActionSet> set_;
    std::array<std::unique_ptr<Forward>, 2> forwards_;
};

}  // namespace halfway
