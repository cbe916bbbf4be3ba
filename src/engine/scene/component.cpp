/*
 * Forwards a component's requests to the scene of its object, which keeps the timed calls and
 * routines and runs the enable callbacks. Without an owner, stops and cancels do nothing and
 * queries answer false, whereas Owner, and through it GetScene and Time, need one.
 */
#include "engine/scene/component.h"

#include <cassert>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace engine {

Component::~Component() = default;

SceneObject& Component::Owner() const {
    assert(owner_ && "component is not on a scene object");
    return *owner_;
}

Scene& Component::GetScene() const { return Owner().GetScene(); }

const Clock& Component::Time() const { return GetScene().Time(); }

// Without a scene only the flag changes. Otherwise the scene stores it and decides whether
// OnEnable or OnDisable is due.
void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    if (!owner_) {
        enabled_ = enabled;
        return;
    }
    GetScene().SetComponentEnabled(*this, enabled);
}

bool Component::IsActiveAndEnabled() const {
    return owner_ && !destroyed_ && awake_ && enabled_ && owner_->ActiveInHierarchy();
}

void Component::Invoke(std::string name, float delay, std::function<void()> call) {
    // A destroyed component can still be running its own code, so new calls are dropped here.
    if (!owner_ || destroyed_) return;
    GetScene().ScheduleCall(*this, std::move(name), delay, std::move(call));
}

void Component::CancelInvoke(std::string_view name) {
    if (owner_) GetScene().CancelCalls(*this, name, false);
}

void Component::CancelAllInvokes() {
    if (owner_) GetScene().CancelCalls(*this, {}, true);
}

bool Component::IsInvoking(std::string_view name) const { return owner_ && GetScene().HasCall(*this, name); }

bool Component::StartRoutine(std::string name, Routine routine) {
    // An ownerless or destroyed component is refused before the scene is asked.
    if (!owner_ || destroyed_) return false;
    return GetScene().StartRoutine(*this, std::move(name), std::move(routine));
}

void Component::StopRoutine(std::string_view name) {
    if (owner_) GetScene().StopRoutines(*this, name, false);
}

void Component::StopAllRoutines() {
    if (owner_) GetScene().StopRoutines(*this, {}, true);
}

bool Component::IsRoutineRunning(std::string_view name) const { return owner_ && GetScene().HasRoutine(*this, name); }

}  // namespace engine
