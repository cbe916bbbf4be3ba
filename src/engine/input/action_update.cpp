// How an action moves through its phases as its controls change.
#include "engine/input/input_action.h"
#include "engine/input/input_action_set.h"
#include "engine/input/input_system.h"

namespace engine {

// Does nothing when already on or when the set has no system. The sequence number stored here is
// the line FindDrive draws between controls already held and those moved later.
void InputAction::Enable() {
    InputSystem* system = System();
    if (enabled_ || !system) return;
    enabled_ = true;
    ++epoch_;
    phase_ = InputActionPhase::Waiting;
    enableSeq_ = system->Sequence();
    value_ = {};
    activeControl_ = nullptr;
    if (initialStateCheck_) {
        // Readable at once; the phases follow on the next update.
        const Drive d = FindDrive();
        // The phase stays Waiting although a value is already readable, so the next Evaluate still
        // raises Started and Performed for a control held from the start.
        value_ = d.value;
        activeControl_ = d.control;
    }
}

void InputAction::Disable() {
    if (!enabled_) return;
    enabled_ = false;
    ++epoch_;
    const bool wasInProgress = phase_ != InputActionPhase::Waiting;
    // Copied first because the state is reset before handlers run: they see an action at rest and
    // still learn which control drove it. Nothing may follow the raise, since a handler can
    // destroy the action.
    const InputControl* control = activeControl_;
    phase_ = InputActionPhase::Waiting;
    value_ = {};
    activeControl_ = nullptr;
    if (wasInProgress) Raise(Canceled, InputActionPhase::Canceled, control, {});
}

void InputAction::DisableSilently() {
    enabled_ = false;
    ++epoch_;
    phase_ = InputActionPhase::Waiting;
    value_ = {};
    activeControl_ = nullptr;
}

InputAction::Drive InputAction::FindDrive() {
    ResolveIfStale();
    Drive best;
    const InputActionSet& set = Set();
    for (std::size_t b = 0; b < resolved_.size(); ++b) {
        if (!set.BindingLive(bindings_[b])) continue;
        for (const InputControl* c : resolved_[b]) {
            if (!set.DeviceAllowed(c->Device())) continue;
            // Held since before Enable: not ours until it moves.
            if (!initialStateCheck_ && c->LastChange() <= enableSeq_) continue;
            const float m = c->Magnitude();
            if (m == 0.0f) continue;
            // On a tie the control already driving keeps the action, so it never flickers.
            if (m > best.magnitude || (m == best.magnitude && c == activeControl_)) best = {c, c->ReadVec2(), m};
        }
    }
    // Readers of a non-Vec2 action take only x, so the control's float reading goes there.
    if (best.control && expectedControlType_ != ControlType::Vec2) best.value = {best.control->ReadFloat(), 0.0f};
    return best;
}

void InputAction::Evaluate() {
    if (!enabled_) return;
    const Drive d = FindDrive();
    // A button half pressed below kPressPoint has a value but no press; a value action is actuated
    // by anything off rest.
    const bool actuated = kind_ == ActionKind::Button ? d.magnitude >= kPressPoint : d.magnitude > 0.0f;

    if (phase_ == InputActionPhase::Waiting) {
        value_ = d.value;
        activeControl_ = d.control;
        if (!actuated) return;
        phase_ = InputActionPhase::Started;
        // After a false return the action may be gone or switched off, so setting the phase to
        // Performed would touch freed memory or leave a disabled action in progress.
        if (!Raise(Started, InputActionPhase::Started, d.control, d.value)) return;
        phase_ = InputActionPhase::Performed;
        Raise(Performed, InputActionPhase::Performed, d.control, d.value);
        return;
    }
    if (!actuated) {
        // Controls at zero are skipped by FindDrive, so a full release finds none and the last
        // driver is reported instead.
        const InputControl* control = d.control ? d.control : activeControl_;
        phase_ = InputActionPhase::Waiting;
        value_ = d.value;
        activeControl_ = d.control;
        Raise(Canceled, InputActionPhase::Canceled, control, d.value);
        return;
    }
    // A held button still records its new value and control below, but raises nothing.
    if (d.value == value_ && d.control == activeControl_) return;
    value_ = d.value;
    activeControl_ = d.control;
    if (kind_ == ActionKind::Value) Raise(Performed, InputActionPhase::Performed, d.control, d.value);
}

bool InputAction::Raise(GameEvent<const InputCallbackContext&>& event, InputActionPhase phase,
                        const InputControl* control, Vec2 value) {
    const auto life = LifeToken();
    // The event lives inside this shared block, so the copy keeps it alive while its handlers run.
    const auto keep = events_;
    const std::uint64_t epoch = epoch_;
    event.Raise(Context(phase, control, value));
    if (life.expired()) return false;
    // A handler that disables and enables again moves the epoch from 5 to 7, so this is false even
    // though the action is on.
    return epoch_ == epoch;
}

}  // namespace engine
