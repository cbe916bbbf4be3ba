#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/event/game_event.h"
#include "engine/input/action_definition.h"
#include "engine/input/action_phase.h"
#include "engine/input/control_names.h"
#include "engine/input/input_binding.h"
#include "engine/scene/trackable.h"

namespace engine {

class InputActionMap;
class InputActionSet;
class InputSystem;

// One action of a map, e.g. LeftMovement. It is off until enabled; while on,
// the input system's Update moves it through its phases and raises
//   Started, Performed   when a button is pressed or a value leaves rest
//   Performed            again on each change of a value
//   Canceled             on release or return to rest, on Disable, and when
//                        the device driving it is unplugged.
// Of several bound controls the most actuated one drives it. Handlers follow
// GameEvent's rules; one may disable the action or destroy its whole set.
class InputAction : public Trackable {
    struct Events {
        GameEvent<const InputCallbackContext&> started, performed, canceled;
    };
    // Shared so a raise in flight survives its action being destroyed.
    std::shared_ptr<Events> events_;

public:
    InputAction(InputActionMap& map, const ActionDefinition& definition);
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;
    ~InputAction() override;

    GameEvent<const InputCallbackContext&>& Started;
    GameEvent<const InputCallbackContext&>& Performed;
    GameEvent<const InputCallbackContext&>& Canceled;

    const std::string& Name() const { return name_; }
    const std::string& Id() const { return id_; }
    ActionKind Kind() const { return kind_; }
    ControlType ExpectedControlType() const { return expectedControlType_; }
    bool InitialStateCheck() const { return initialStateCheck_; }
    InputActionMap& Map() const { return *map_; }
    InputActionSet& Set() const;

    void Enable();
    // Cancels an action in progress.
    void Disable();
    bool Enabled() const { return enabled_; }
    InputActionPhase Phase() const { return phase_; }
    bool InProgress() const { return phase_ != InputActionPhase::Waiting; }
    const InputControl* ActiveControl() const { return activeControl_; }

    // The current value; rest while disabled.
    template <typename T>
    T ReadValue() const {
        return Context(phase_, activeControl_, enabled_ ? value_ : Vec2{}).template ReadValue<T>();
    }
    bool ReadValueAsButton() const {
        return Context(phase_, activeControl_, enabled_ ? value_ : Vec2{}).ReadValueAsButton();
    }

    // Bindings, with this instance's overrides.
    const std::vector<InputBinding>& Bindings() const { return bindings_; }
    // A bad index is logged and ignored. An empty path binds to nothing.
    void ApplyBindingOverride(int bindingIndex, std::string path);
    void RemoveBindingOverride(int bindingIndex);
    void RemoveAllBindingOverrides();
    // The readable name of a binding's effective path, "" for a bad index.
    std::string BindingDisplayName(int bindingIndex, NameStyle style = NameStyle::WithDevice) const;

private:
    friend class InputActionSet;
    friend class InputSystem;

    struct Drive {
        const InputControl* control = nullptr;
        Vec2 value{};
        float magnitude = 0.0f;
    };

    InputSystem* System() const;
    InputCallbackContext Context(InputActionPhase phase, const InputControl* control, Vec2 value) const;
    bool ValidIndex(int bindingIndex, const char* what) const;
    void BindingsChanged();
    void ResolveIfStale();
    Drive FindDrive();
    // Looks at the controls again and raises whatever phases follow.
    void Evaluate();
    // Returns false when the raise switched the action off or destroyed it.
    bool Raise(GameEvent<const InputCallbackContext&>& event, InputActionPhase phase, const InputControl* control,
               Vec2 value);
    // Off without a word: the set is going and its listeners may be too.
    void DisableSilently();
    void ForgetControls();

    InputActionMap* map_;
    std::string name_;
    std::string id_;
    ActionKind kind_;
    ControlType expectedControlType_;
    bool initialStateCheck_;
    std::vector<InputBinding> bindings_;

    bool enabled_ = false;
    InputActionPhase phase_ = InputActionPhase::Waiting;
    const InputControl* activeControl_ = nullptr;
    Vec2 value_{};
    std::uint64_t enableSeq_ = 0;  // controls last changed before this were held when enabled
    std::uint64_t epoch_ = 0;      // bumped by Enable/Disable, so a raise notices either

    std::vector<std::vector<InputControl*>> resolved_;  // per binding
    std::uint64_t resolvedGeneration_ = 0;
    bool resolvedStale_ = true;
};

}  // namespace engine
