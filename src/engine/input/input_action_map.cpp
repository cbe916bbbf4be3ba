/*
 * Builds the actions of one map from its definition, finds them by name or id and switches them
 * together. The map owns its actions, and each reaches the set and input system through it.
 */
#include "engine/input/input_action_map.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "engine/input/control_path.h"

namespace engine {

InputActionMap::InputActionMap(InputActionSet& set, const ActionMapDefinition& definition)
    : set_(&set), name_(definition.name), id_(definition.id) {
    // Each action has its own allocation, so its address holds while the vector grows; the set
    // keeps raw pointers to them.
    for (const ActionDefinition& a : definition.actions) actions_.push_back(std::make_unique<InputAction>(*this, a));
}

InputActionMap::~InputActionMap() = default;

InputAction* InputActionMap::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
    for (const auto& a : actions_) {
        // The first match in definition order wins, whether by name or by id.
        if (EqualsIgnoreCase(a->Name(), nameOrId) || EqualsIgnoreCase(a->Id(), nameOrId)) return a.get();
    }
    if (throwIfNotFound) throw std::out_of_range(fmt::format("No action \"{0}\" in map \"{1}\".", nameOrId, name_));
    return nullptr;
}

void InputActionMap::Enable() {
    for (const auto& a : actions_) a->Enable();
}

void InputActionMap::Disable() {
    // A cancel handler may destroy the whole set.
    const auto life = LifeToken();
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        actions_[i]->Disable();
        // If the set is gone, so is actions_, and even the loop test would read freed memory.
        if (life.expired()) return;
    }
}

bool InputActionMap::Enabled() const {
    return std::any_of(actions_.begin(), actions_.end(), [](const auto& a) { return a->Enabled(); });
}

}  // namespace engine
