/*
 * Holds an action's bindings and turns them into controls, while the phase logic lives with
 * Evaluate. Changing an override marks the resolved controls stale and evaluates at once; the
 * lookup itself waits until FindDrive asks for it. The system's generation number also makes the
 * controls stale, so each action resolves again by itself when that number changes.
 */
#include "engine/input/input_action.h"

#include "engine/input/input_action_map.h"
#include "engine/input/input_action_set.h"
#include "engine/input/input_system.h"
#include "engine/log/log.h"

namespace engine {

// The public event references point into events_, which is declared first in the class and so is
// built before they bind to it.
InputAction::InputAction(InputActionMap& map, const ActionDefinition& definition)
    : events_(std::make_shared<Events>()),
      Started(events_->started),
      Performed(events_->performed),
      Canceled(events_->canceled),
      map_(&map),
      name_(definition.name),
      id_(definition.id),
      kind_(definition.kind),
      expectedControlType_(definition.expectedControlType),
      initialStateCheck_(definition.initialStateCheck) {
    bindings_.reserve(definition.bindings.size());
    for (const BindingDefinition& b : definition.bindings) bindings_.emplace_back(b);
}

InputAction::~InputAction() = default;

InputActionSet& InputAction::Set() const { return map_->Set(); }

InputSystem* InputAction::System() const { return map_->Set().System(); }

InputCallbackContext InputAction::Context(InputActionPhase phase, const InputControl* control, Vec2 value) const {
    InputCallbackContext ctx;
    // The const ReadValue methods build a context too, yet handlers need an action they can
    // change.
    ctx.action = const_cast<InputAction*>(this);
    ctx.phase = phase;
    ctx.control = control;
    ctx.value = value;
    ctx.valueType = expectedControlType_;
    if (const InputSystem* system = System()) ctx.time = system->Now();
    return ctx;
}

bool InputAction::ValidIndex(int bindingIndex, const char* what) const {
    if (bindingIndex >= 0 && bindingIndex < static_cast<int>(bindings_.size())) return true;
    Log::Error("Input: {0} on action {1} has no binding {2}.", what, name_, bindingIndex);
    return false;
}

void InputAction::ApplyBindingOverride(int bindingIndex, std::string path) {
    if (!ValidIndex(bindingIndex, "override")) return;
    bindings_[static_cast<std::size_t>(bindingIndex)].overridePath = std::move(path);
    BindingsChanged();
}

void InputAction::RemoveBindingOverride(int bindingIndex) {
    if (!ValidIndex(bindingIndex, "removing an override")) return;
    bindings_[static_cast<std::size_t>(bindingIndex)].overridePath.reset();
    BindingsChanged();
}

void InputAction::RemoveAllBindingOverrides() {
    for (InputBinding& b : bindings_) b.overridePath.reset();
    BindingsChanged();
}

std::string InputAction::BindingDisplayName(int bindingIndex, NameStyle style) const {
    // Checked without ValidIndex because a bad index here gives an empty name and no log entry.
    if (bindingIndex < 0 || bindingIndex >= static_cast<int>(bindings_.size())) return {};
    return ReadableControlName(bindings_[static_cast<std::size_t>(bindingIndex)].EffectivePath(), style);
}

void InputAction::BindingsChanged() {
    resolvedStale_ = true;
    // An enabled action may raise phases here, for example Canceled when the held control is no
    // longer bound. A handler may destroy the action, so this call comes last.
    Evaluate();
}

void InputAction::ResolveIfStale() {
    const InputSystem* system = System();
    if (!system) {
        // With no lists left, FindDrive has nothing to walk and reports no control.
        resolved_.clear();
        return;
    }
    if (!resolvedStale_ && resolvedGeneration_ == system->Generation()) return;
    // One list per binding, empty for those not evaluated, because FindDrive pairs resolved_[i]
    // with bindings_[i] by index.
    resolved_.assign(bindings_.size(), {});
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        if (bindings_[i].Evaluated()) resolved_[i] = system->ResolvePath(bindings_[i].EffectivePath());
    }
    resolvedGeneration_ = system->Generation();
    resolvedStale_ = false;
}

// Drops each raw control pointer so none outlives its device; the stale mark makes the next lookup
// start afresh.
void InputAction::ForgetControls() {
    resolved_.clear();
    resolvedStale_ = true;
    activeControl_ = nullptr;
}

}  // namespace engine
