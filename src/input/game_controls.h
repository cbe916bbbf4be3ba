#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "board/game_types.h"
#include "engine/event/connection.h"

namespace engine {
class InputAction;
class InputActionSet;
class InputDevice;
class InputSystem;
class VirtualControl;
struct ActionSetDefinition;
struct InputCallbackContext;
}  // namespace engine

namespace halfway {

// The controls a player can rebind, two slots each, in one action set shared
// by every component that reads them, so a new binding acts at once
// everywhere: the keyboard's hand directions, undo, restart, go on, mute and
// the menu. Real keyboards reach the game only through these: while a
// GameControls lives, the game's own action sets (and the music's mute key)
// hear only virtual keyboards, and undo and restart press the keys those
// listen to (E, R) on a virtual keyboard. So a key the player rebound away
// does nothing any more, and a gamepad button or a new key does the job.
// Mute calls `onMute`, which the scene sets.
class GameControls : public Component {
public:
    static constexpr std::string_view kTypeName = "GameControls";

    // Action names, in the order of the key-bindings panel.
    static constexpr std::array<std::string_view, 13> kActions = {
        "LeftUp",     "LeftDown", "LeftLeft", "LeftRight", "RightUp", "RightDown", "RightLeft",
        "RightRight", "Undo",     "Restart",  "Accept",    "Mute",    "Menu"};

    static const engine::ActionSetDefinition& Definition();
    // The scene's one instance (null when the scene has none).
    static GameControls* Instance(engine::Scene& scene);

    engine::InputAction* Action(std::string_view name);
    engine::InputActionSet* Set() const { return set_.get(); }
    // Whether any control bound to the action is held now.
    bool IsHeld(std::string_view name) const;

    // Whether a control is taken: bound to another action of the set than
    // `except`, or one the game keeps for itself (the pad's sticks, which
    // move the hands, and its Start, which goes on and cancels a capture).
    bool InUse(std::string_view path, const engine::InputAction* except) const;

    // Whether a live GameControls owns the real keyboards of the scene's input.
    static bool OwnsKeyboards(engine::Scene& scene);
    // Makes `set` deaf to real keyboards when a GameControls owns them.
    static void LeaveKeyboardsToControls(engine::Scene& scene, engine::InputActionSet& set);

    // Bumped on every binding change, so hints naming the bindings can tell.
    static int BindingsVersion(engine::Scene& scene);
    static void NoteBindingsChanged(engine::Scene& scene);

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
    engine::Connection deviceAdded_;
    engine::Connection deviceRemoved_;
    engine::Connection mute_;
};

}  // namespace halfway
