#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/action_definition.h"
#include "engine/input/input_action.h"
#include "engine/input/input_action_map.h"
#include "engine/scene/trackable.h"

namespace engine {

class InputDevice;
class InputSystem;

// A consumer's own instance of an action set definition: its maps, actions,
// bindings and overrides, attached to one input system. Everything starts off.
// Destroying or disposing it detaches it without raising anything, since its
// listeners may be on their way out too.
class InputActionSet : public Trackable {
public:
    InputActionSet(InputSystem& input, const ActionSetDefinition& definition);
    InputActionSet(const InputActionSet&) = delete;
    InputActionSet& operator=(const InputActionSet&) = delete;
    ~InputActionSet() override;

    void Dispose();
    bool Disposed() const { return !system_; }

    const std::string& Name() const { return name_; }
    InputSystem* System() const { return system_.Get(); }
    const std::vector<std::unique_ptr<InputActionMap>>& Maps() const { return maps_; }
    // Every action, map by map in definition order.
    const std::vector<InputAction*>& Actions() const { return actions_; }
    auto begin() const { return actions_.begin(); }
    auto end() const { return actions_.end(); }
    // Every binding of every action, in the same order, with overrides.
    std::vector<InputBinding> Bindings() const;
    const std::vector<ControlScheme>& ControlSchemes() const { return controlSchemes_; }
    bool Contains(const InputAction* action) const;

    // By name (ignoring case) or id; an action also as "Map/Action". Missing:
    // std::out_of_range when asked to throw, else null.
    InputActionMap* FindActionMap(std::string_view nameOrId, bool throwIfNotFound = false) const;
    InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;
    // Index within `action`'s bindings of the first binding passing `mask`,
    // searching actions in order; -1 (and a null action) when none does.
    int FindBinding(const InputBinding& mask, InputAction*& action) const;

    void Enable();
    void Disable();
    // Whether any map is on.
    bool Enabled() const;

    // Only bindings passing the mask are live.
    const std::optional<InputBinding>& BindingMask() const { return bindingMask_; }
    void SetBindingMask(std::optional<InputBinding> mask);
    // Only controls of these devices are seen; nullopt means every device.
    const std::optional<std::vector<InputDevice*>>& Devices() const { return devices_; }
    void SetDevices(std::optional<std::vector<InputDevice*>> devices);
    // Besides the list, only devices passing this test are seen; empty lets
    // every device through. A test, unlike a list, holds for devices plugged
    // in later.
    using DeviceFilter = std::function<bool(const InputDevice&)>;
    void SetDeviceFilter(DeviceFilter filter);

private:
    friend class InputAction;
    friend class InputSystem;

    bool BindingLive(const InputBinding& binding) const;
    bool DeviceAllowed(const InputDevice& device) const;
    // Re-reads every enabled action; stops if a handler destroys the set.
    void Evaluate();
    void ForgetDevice(const InputDevice& device);
    void SystemGone();

    Ref<InputSystem> system_;
    std::string name_;
    std::vector<ControlScheme> controlSchemes_;
    std::vector<std::unique_ptr<InputActionMap>> maps_;
    std::vector<InputAction*> actions_;
    std::optional<InputBinding> bindingMask_;
    std::optional<std::vector<InputDevice*>> devices_;
    DeviceFilter deviceFilter_;
};

}  // namespace engine
