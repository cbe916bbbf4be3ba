/*
 * Runs one interactive rebind. Start attaches the operation to the input system, control changes
 * then pick a candidate control, and a frame tick completes the run once the wait is over.
 * Completion, cancellation and a failed Start all end in Finish, which stops the run, records the
 * outcome and calls back last. The action and the system are held through Ref handles that are
 * tested for null before use.
 */
#include "engine/input/rebinding.h"

#include <algorithm>

#include "engine/input/input_action.h"
#include "engine/input/input_action_set.h"
#include "engine/input/input_system.h"
#include "engine/log/log.h"

namespace engine {

RebindingOperation::RebindingOperation(InputAction& action, int bindingIndex)
    : action_(action), bindingIndex_(bindingIndex), system_(action.Set().System()) {}

RebindingOperation::~RebindingOperation() { Stop(); }

RebindingOperation& RebindingOperation::WithControlsExcluding(std::string_view pathOrLayout) {
    if (auto filter = ControlFilter::Parse(pathOrLayout)) {
        excluded_.push_back(std::move(*filter));
    } else {
        Log::Error("Input: cannot exclude \"{0}\" from rebinding: not a layout or control path.", pathOrLayout);
    }
    return *this;
}

RebindingOperation& RebindingOperation::WithCancelingThrough(std::string_view path) {
    if (auto parsed = ParseControlPath(path)) {
        cancelPaths_.push_back(std::move(*parsed));
    } else {
        Log::Error("Input: cannot cancel rebinding through \"{0}\": not a control path.", path);
    }
    return *this;
}

RebindingOperation& RebindingOperation::OnMatchWaitForAnother(float seconds) {
    wait_ = std::max(0.0f, seconds);
    return *this;
}

RebindingOperation& RebindingOperation::OnComplete(Callback callback) {
    onComplete_ = std::move(callback);
    return *this;
}

RebindingOperation& RebindingOperation::OnCancel(Callback callback) {
    onCancel_ = std::move(callback);
    return *this;
}

RebindingOperation& RebindingOperation::Start() {
    // Starting again during a run is ignored, so the current candidate and its wait are kept.
    if (running_) return *this;
    completed_ = canceled_ = false;
    candidate_ = nullptr;
    candidateMagnitude_ = 0.0f;
    boundPath_.clear();
    InputAction* action = action_.Get();
    InputSystem* system = system_.Get();
    if (!action || !system || bindingIndex_ < 0 || bindingIndex_ >= static_cast<int>(action->Bindings().size())) {
        Log::Error("Input: cannot rebind binding {0}: no such action binding.", bindingIndex_);
        // The failure goes through Finish, so the cancel callback runs before Start returns and
        // IsCanceled reads true.
        Finish(false);
        return *this;
    }
    running_ = true;
    system->Attach(*this);
    return *this;
}

void RebindingOperation::Cancel() {
    if (running_) Finish(false);
}

void RebindingOperation::Dispose() {
    Stop();
    onComplete_ = nullptr;
    onCancel_ = nullptr;
}

// Also reached when Start failed or nothing is running, so Detach can be called for an operation
// that is not attached. The completed and canceled flags are left as they are.
void RebindingOperation::Stop() {
    running_ = false;
    candidate_ = nullptr;
    if (InputSystem* system = system_.Get()) system->Detach(*this);
}

void RebindingOperation::OnControlChanged(const InputControl& control, float magnitudeBefore) {
    if (!running_) return;
    const float after = control.Magnitude();
    // Only the step from below the press point to at or above it counts. If the point were 0.5,
    // 0.2 to 0.7 crosses but 0.6 to 0.9 does not.
    const bool crossed = magnitudeBefore < kPressPoint && after >= kPressPoint;
    // Tested before the exclusions, so a control on an excluded device can still cancel.
    if (crossed && std::any_of(cancelPaths_.begin(), cancelPaths_.end(),
                               [&](const ControlPath& p) { return PathMatches(p, control); })) {
        Finish(false);
        return;
    }
    // Falling back below the press point does not drop the candidate, so a quick tap released
    // during the wait is still bound.
    if (after < kPressPoint) return;
    if (std::any_of(excluded_.begin(), excluded_.end(), [&](const ControlFilter& f) { return f.Matches(control); })) {
        return;
    }
    if (!candidate_) {
        if (!crossed) return;  // held from before Start
        candidate_ = &control;
        candidateMagnitude_ = after;
        // The wait counts from the first candidate, and a stronger one below does not restart it.
        // With a wait of 0.1, a first press at 2.00 and a stronger one at 2.06 still complete at
        // about 2.10.
        candidateSince_ = system_ ? system_->Now() : 0.0;
        return;
    }
    // A different control must have crossed the press point just now, so a stick held since before
    // Start cannot take over by being pushed further. On a tie the earlier candidate stays.
    if (after > candidateMagnitude_ && (crossed || &control == candidate_)) {
        candidate_ = &control;
        candidateMagnitude_ = after;
    }
}

// With a wait of 0 the run still completes here, on a frame tick, and not inside the control
// change.
void RebindingOperation::OnFrame(double now) {
    // The slack keeps 0.1 s at 60 frames a second six frames, not seven.
    if (running_ && candidate_ && now - candidateSince_ + 1e-6 >= static_cast<double>(wait_)) Finish(true);
}

void RebindingOperation::OnDeviceRemoved(const InputDevice& device) {
    // Only the candidate is dropped and the run goes on. The next press starts a fresh wait and
    // magnitude, because it takes the first-candidate branch.
    if (candidate_ && &candidate_->Device() == &device) candidate_ = nullptr;
}

// Unlike Stop this does not detach, and neither callback runs, so a run cut off here ends neither
// completed nor canceled.
void RebindingOperation::SystemGone() {
    running_ = false;
    candidate_ = nullptr;
}

void RebindingOperation::Finish(bool complete) {
    // Copied first because Stop clears candidate_. It is not null when complete is true, since
    // OnFrame checks it before calling.
    const InputControl* chosen = candidate_;
    Stop();
    completed_ = complete;
    canceled_ = !complete;
    if (complete) {
        boundPath_ = chosen->Path();
        if (InputAction* action = action_.Get()) action->ApplyBindingOverride(bindingIndex_, boundPath_);
    }
    // Last: the callback may start this operation again or dispose of it.
    const Callback run = complete ? onComplete_ : onCancel_;
    // Calling a copy keeps the function object alive while it runs, even if the callback calls
    // Dispose, which clears both members.
    if (run) run(*this);
}

std::unique_ptr<RebindingOperation> PerformInteractiveRebinding(InputAction& action, int bindingIndex) {
    return std::make_unique<RebindingOperation>(action, bindingIndex);
}

}  // namespace engine
