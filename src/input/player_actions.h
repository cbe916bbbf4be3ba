/*
 * Gives each consumer typed access to an input action set of its own. PlayerActions owns the set
 * and caches pointers to its maps and actions, while Movement(), GameControl() and
 * ControllerCheck() return small views that hold only a pointer back to it. A consumer implements
 * one of the callback interfaces and registers through the matching view, or takes an action from
 * the view and uses it directly. Views, and the pointers they return, are good only while the set
 * lives.
 */
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/input/action_definition.h"
#include "engine/input/input_action_set.h"

namespace engine {
class InputSystem;
class Scene;
}  // namespace engine

namespace halfway {

// The game's actions: the two hands' sticks, the level keys and the probes
// that tell which kind of controller is in use.
const engine::ActionSetDefinition& PlayerActionsDefinition();

// One consumer's own copy of the game's actions. Each hand, the undo list and
// the menus build one; they never share state or overrides.
class PlayerActions {
public:
    // Each method receives started, performed and canceled alike. Instances are held as raw
    // pointers and not owned, so one that dies before the set must be removed first.
    struct IMovementActions {
        virtual ~IMovementActions() = default;
        virtual void OnLeftMovement(const engine::InputCallbackContext& context) = 0;
        virtual void OnRightMovement(const engine::InputCallbackContext& context) = 0;
    };
    // All four methods are pure, so a receiver must define even those for actions it has no
    // interest in.
    struct IGameControlActions {
        virtual ~IGameControlActions() = default;
        virtual void OnAccept(const engine::InputCallbackContext& context) = 0;
        virtual void OnMenu(const engine::InputCallbackContext& context) = 0;
        virtual void OnUndoMove(const engine::InputCallbackContext& context) = 0;
        virtual void OnRestartLevel(const engine::InputCallbackContext& context) = 0;
    };
    // Keyboard and Gamepad are the names of two actions here, not device objects.
    struct IControllerCheckActions {
        virtual ~IControllerCheckActions() = default;
        virtual void OnKeyboard(const engine::InputCallbackContext& context) = 0;
        virtual void OnGamepad(const engine::InputCallbackContext& context) = 0;
    };

    // Views of one map. Callbacks: an instance is registered at most once;
    // registering subscribes it to started, performed and canceled of each
    // action in turn.
    class MovementActions {
    public:
        // The wrapper must not be null and must outlive the view; neither is checked. Copying a
        // view copies only this pointer, so copies act on the same map.
        explicit MovementActions(PlayerActions* wrapper) : m_Wrapper(wrapper) {}
        // Read from the wrapper at each call, so after Dispose this gives null and not a stale
        // pointer.
        engine::InputAction* LeftMovement() const { return m_Wrapper->m_Movement_LeftMovement; }
        engine::InputAction* RightMovement() const { return m_Wrapper->m_Movement_RightMovement; }
        engine::InputActionMap* Get() const { return m_Wrapper->m_Movement; }
        // Lets a view be passed where a map reference is wanted. It dereferences Get(), so the set
        // must still exist.
        operator engine::InputActionMap&() const { return *Get(); }  // NOLINT(google-explicit-constructor)
        // Affects this map in this set only. It can be const because the view itself does not
        // change.
        void Enable() const { Get()->Enable(); }
        void Disable() const { Get()->Disable(); }
        bool enabled() const { return Get()->Enabled(); }
        // Null and instances already registered are ignored.
        void AddCallbacks(IMovementActions* instance) const;
        // Does nothing for an instance that is not registered.
        void RemoveCallbacks(IMovementActions* instance) const;
        // Replaces every registered instance with this one; null just clears them.
        void SetCallbacks(IMovementActions* instance) const;

    private:
        // Only drops the subscriptions; the caller must take the instance off the wrapper's list.
        void UnregisterCallbacks(IMovementActions* instance) const;
        PlayerActions* m_Wrapper;
    };

    class GameControlActions {
    public:
        explicit GameControlActions(PlayerActions* wrapper) : m_Wrapper(wrapper) {}
        engine::InputAction* Accept() const { return m_Wrapper->m_GameControl_Accept; }
        engine::InputAction* Menu() const { return m_Wrapper->m_GameControl_Menu; }
        engine::InputAction* UndoMove() const { return m_Wrapper->m_GameControl_UndoMove; }
        engine::InputAction* RestartLevel() const { return m_Wrapper->m_GameControl_RestartLevel; }
        engine::InputActionMap* Get() const { return m_Wrapper->m_GameControl; }
        operator engine::InputActionMap&() const { return *Get(); }  // NOLINT(google-explicit-constructor)
        void Enable() const { Get()->Enable(); }
        // Stops all four actions together, but only for the owner of this set; other PlayerActions
        // have their own.
        void Disable() const { Get()->Disable(); }
        bool enabled() const { return Get()->Enabled(); }
        void AddCallbacks(IGameControlActions* instance) const;
        void RemoveCallbacks(IGameControlActions* instance) const;
        void SetCallbacks(IGameControlActions* instance) const;

    private:
        // Private because a call on its own would leave the instance listed without subscriptions,
        // and AddCallbacks would then refuse it.
        void UnregisterCallbacks(IGameControlActions* instance) const;
        PlayerActions* m_Wrapper;
    };

    class ControllerCheckActions {
    public:
        explicit ControllerCheckActions(PlayerActions* wrapper) : m_Wrapper(wrapper) {}
        engine::InputAction* Keyboard() const { return m_Wrapper->m_ControllerCheck_Keyboard; }
        engine::InputAction* Gamepad() const { return m_Wrapper->m_ControllerCheck_Gamepad; }
        engine::InputActionMap* Get() const { return m_Wrapper->m_ControllerCheck; }
        operator engine::InputActionMap&() const { return *Get(); }  // NOLINT(google-explicit-constructor)
        void Enable() const { Get()->Enable(); }
        void Disable() const { Get()->Disable(); }
        bool enabled() const { return Get()->Enabled(); }
        void AddCallbacks(IControllerCheckActions* instance) const;
        void RemoveCallbacks(IControllerCheckActions* instance) const;
        void SetCallbacks(IControllerCheckActions* instance) const;

    private:
        void UnregisterCallbacks(IControllerCheckActions* instance) const;
        // Not owned. The callback list lives in the wrapper, so registrations outlast the view
        // that made them.
        PlayerActions* m_Wrapper;
    };

    // Throws std::out_of_range if the definition lacks a map or action.
    explicit PlayerActions(engine::Scene& scene);
    // A set on its own, outside any scene's rebindable controls.
    explicit PlayerActions(engine::InputSystem& input);
    // A copy would hold pointers into another object's set. Declaring these also rules out moving,
    // so the address kept by the views stays right.
    PlayerActions(const PlayerActions&) = delete;
    PlayerActions& operator=(const PlayerActions&) = delete;
    ~PlayerActions();

    // Destroys the set; the views must not be used afterwards.
    void Dispose();

    // Public, but to be released through Dispose: resetting it directly would leave the cached
    // pointers below dangling. The forwarding methods use it unchecked, so they must not be called
    // after Dispose.
    std::unique_ptr<engine::InputActionSet> asset;

    // Without an argument this reads, with one it writes; devices works the same way. The
    // reference returned points into the set.
    const std::optional<engine::InputBinding>& bindingMask() const { return asset->BindingMask(); }
    void bindingMask(std::optional<engine::InputBinding> mask) { asset->SetBindingMask(std::move(mask)); }
    // The optional keeps "no list set" apart from a list that is empty.
    const std::optional<std::vector<engine::InputDevice*>>& devices() const { return asset->Devices(); }
    void devices(std::optional<std::vector<engine::InputDevice*>> list) { asset->SetDevices(std::move(list)); }
    const std::vector<engine::ControlScheme>& controlSchemes() const { return asset->ControlSchemes(); }
    // Returned by value, so changing the result does not change the set.
    std::vector<engine::InputBinding> bindings() const { return asset->Bindings(); }
    bool Contains(const engine::InputAction* action) const { return asset->Contains(action); }
    const std::vector<engine::InputAction*>& actions() const { return asset->Actions(); }
    auto begin() const { return asset->begin(); }
    auto end() const { return asset->end(); }
    // Acts on the whole set, where Enable on a view acts on one map.
    void Enable() { asset->Enable(); }
    void Disable() { asset->Disable(); }
    // Does not throw on a miss unless asked to, while the constructor's own lookups do ask.
    engine::InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const {
        return asset->FindAction(nameOrId, throwIfNotFound);
    }
    // Two results: the returned index and the action, which is passed back through the reference.
    int FindBinding(const engine::InputBinding& mask, engine::InputAction*& action) const {
        return asset->FindBinding(mask, action);
    }

    // Made anew on each call and cheap to discard, since it holds no state of its own.
    MovementActions Movement() { return MovementActions(this); }
    GameControlActions GameControl() { return GameControlActions(this); }
    ControllerCheckActions ControllerCheck() { return ControllerCheckActions(this); }

private:
    // The map and action pointers below belong to asset. A new action needs a field here, a lookup
    // in the constructor and a reset in Dispose.
    engine::InputActionMap* m_Movement = nullptr;
    // Registered receivers, not owned, each listed once. Being listed must go together with being
    // subscribed, as removal relies on it.
    std::vector<IMovementActions*> m_MovementActionsCallbackInterfaces;
    engine::InputAction* m_Movement_LeftMovement = nullptr;
    engine::InputAction* m_Movement_RightMovement = nullptr;
    engine::InputActionMap* m_GameControl = nullptr;
    std::vector<IGameControlActions*> m_GameControlActionsCallbackInterfaces;
    engine::InputAction* m_GameControl_Accept = nullptr;
    engine::InputAction* m_GameControl_Menu = nullptr;
    engine::InputAction* m_GameControl_UndoMove = nullptr;
    engine::InputAction* m_GameControl_RestartLevel = nullptr;
    engine::InputActionMap* m_ControllerCheck = nullptr;
    std::vector<IControllerCheckActions*> m_ControllerCheckActionsCallbackInterfaces;
    engine::InputAction* m_ControllerCheck_Keyboard = nullptr;
    engine::InputAction* m_ControllerCheck_Gamepad = nullptr;
};

}  // namespace halfway
