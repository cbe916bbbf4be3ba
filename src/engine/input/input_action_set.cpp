/*
 * Builds the maps of one set and attaches them to an input system, then passes switching, lookup
 * and evaluation on to the actions. Maps own the actions, while a flat list of pointers gives the
 * set one order to walk. The mask, device list and filter are shared state that each action
 * consults when it looks for its driving control, so changing one evaluates the whole set again.
 * Handlers run inside these walks and may destroy the set, which is why the loops that raise watch
 * a life token.
 */
#include "engine/input/input_action_set.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "engine/input/control_path.h"
#include "engine/input/input_system.h"

namespace engine {

InputActionSet::InputActionSet(InputSystem& input, const ActionSetDefinition& definition)
    : system_(input), name_(definition.name), controlSchemes_(definition.controlSchemes) {
    for (const ActionMapDefinition& m : definition.maps) {
        maps_.push_back(std::make_unique<InputActionMap>(*this, m));
        // These pointers stay valid as long as the maps do, since actions are neither added nor
        // removed after construction.
        for (const auto& a : maps_.back()->Actions()) actions_.push_back(a.get());
    }
    // Attached last, so the system receives a set whose action list is complete.
    input.Attach(*this);
}

InputActionSet::~InputActionSet() { Dispose(); }

void InputActionSet::Dispose() {
    for (InputAction* a : actions_) {
        // Silencing comes before the detach and raises no Canceled; the controls are forgotten as
        // well because their devices belong to the system being left.
        a->DisableSilently();
        a->ForgetControls();
    }
    if (InputSystem* system = system_.Get()) system->Detach(*this);
    system_ = nullptr;
    devices_.reset();
}

// Matches Dispose except that it makes no Detach call back into the system.
void InputActionSet::SystemGone() {
    for (InputAction* a : actions_) {
        a->DisableSilently();
        a->ForgetControls();
    }
    system_ = nullptr;
    devices_.reset();
}

std::vector<InputBinding> InputActionSet::Bindings() const {
    std::vector<InputBinding> out;
    for (const InputAction* a : actions_) out.insert(out.end(), a->Bindings().begin(), a->Bindings().end());
    return out;
}

bool InputActionSet::Contains(const InputAction* action) const {
    return std::find(actions_.begin(), actions_.end(), action) != actions_.end();
}

InputActionMap* InputActionSet::FindActionMap(std::string_view nameOrId, bool throwIfNotFound) const {
    for (const auto& m : maps_) {
        if (EqualsIgnoreCase(m->Name(), nameOrId) || EqualsIgnoreCase(m->Id(), nameOrId)) return m.get();
    }
    if (throwIfNotFound) throw std::out_of_range(fmt::format("No action map \"{0}\" in \"{1}\".", nameOrId, name_));
    return nullptr;
}

InputAction* InputActionSet::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
    InputAction* found = nullptr;
    if (const std::size_t slash = nameOrId.find('/'); slash != std::string_view::npos) {
        // "Movement/Jump" splits at 8 into "Movement" and "Jump". Neither inner lookup throws, so
        // a failure in either is reported below with the full text asked for.
        if (const InputActionMap* map = FindActionMap(nameOrId.substr(0, slash))) {
            found = map->FindAction(nameOrId.substr(slash + 1));
        }
    } else {
        for (const auto& m : maps_) {
            // A bare name shared by two maps gives the action of the earlier map.
            if ((found = m->FindAction(nameOrId))) break;
        }
    }
    if (!found && throwIfNotFound) {
        throw std::out_of_range(fmt::format("No action \"{0}\" in \"{1}\".", nameOrId, name_));
    }
    return found;
}

int InputActionSet::FindBinding(const InputBinding& mask, InputAction*& action) const {
    for (InputAction* a : actions_) {
        const auto& bindings = a->Bindings();
        for (std::size_t i = 0; i < bindings.size(); ++i) {
            // The index returned counts within this action's bindings, not within the joined list
            // from Bindings().
            if (MatchesMask(mask, bindings[i])) {
                action = a;
                return static_cast<int>(i);
            }
        }
    }
    action = nullptr;
    return -1;
}

void InputActionSet::Enable() {
    for (InputAction* a : actions_) a->Enable();
}

void InputActionSet::Disable() {
    const auto life = LifeToken();
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        actions_[i]->Disable();
        if (life.expired()) return;
    }
}

bool InputActionSet::Enabled() const {
    return std::any_of(maps_.begin(), maps_.end(), [](const auto& m) { return m->Enabled(); });
}

void InputActionSet::SetBindingMask(std::optional<InputBinding> mask) {
    bindingMask_ = std::move(mask);
    // Evaluating now cancels an action whose driving binding the new mask shuts out, without
    // waiting for the next update.
    Evaluate();
}

void InputActionSet::SetDevices(std::optional<std::vector<InputDevice*>> devices) {
    devices_ = std::move(devices);
    Evaluate();
}

void InputActionSet::SetDeviceFilter(DeviceFilter filter) {
    deviceFilter_ = std::move(filter);
    Evaluate();
}

bool InputActionSet::BindingLive(const InputBinding& binding) const {
    // A binding that isn't evaluated stays dead even when the mask would let it through.
    return binding.Evaluated() && (!bindingMask_ || MatchesMask(*bindingMask_, binding));
}

bool InputActionSet::DeviceAllowed(const InputDevice& device) const {
    if (deviceFilter_ && !deviceFilter_(device)) return false;
    // An empty list lets no device through, unlike nullopt, which admits each one the filter
    // accepts.
    return !devices_ || std::find(devices_->begin(), devices_->end(), &device) != devices_->end();
}

void InputActionSet::Evaluate() {
    const auto life = LifeToken();
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        actions_[i]->Evaluate();
        if (life.expired()) return;
    }
}

void InputActionSet::ForgetDevice(const InputDevice& device) {
    // Removing the last device leaves an empty list, not nullopt, so the set goes quiet and
    // doesn't start listening to other devices.
    if (devices_) std::erase(*devices_, &device);
}

}  // namespace engine
