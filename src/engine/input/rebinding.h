#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/control_path.h"
#include "engine/scene/trackable.h"

namespace engine {

class InputAction;
class InputControl;
class InputDevice;
class InputSystem;

// Waits for the player to actuate a control and binds it to one binding of an
// action, as an override. Driven by InputSystem::Update:
//
//     action.Disable();  // so the press that rebinds does not also act
//     auto op = PerformInteractiveRebinding(action, 0);
//     op->WithControlsExcluding("Mouse")
//         .WithCancelingThrough("<Keyboard>/escape")
//         .OnMatchWaitForAnother(0.1f)
//         .OnComplete([&](RebindingOperation&) { action.Enable(); })
//         .Start();
//
// A candidate is a control of a device not excluded that is pressed, or moved
// past kPressPoint, after Start. Pressing a canceling control ends it with no
// change. The operation must outlive its run; Dispose it rather than destroy
// it from inside its own callback.
class RebindingOperation {
public:
    using Callback = std::function<void(RebindingOperation&)>;

    RebindingOperation(InputAction& action, int bindingIndex);
    RebindingOperation(const RebindingOperation&) = delete;
    RebindingOperation& operator=(const RebindingOperation&) = delete;
    ~RebindingOperation();

    // A bare layout ("Mouse", "<Mouse>") or one control path.
    RebindingOperation& WithControlsExcluding(std::string_view pathOrLayout);
    RebindingOperation& WithCancelingThrough(std::string_view path);
    // After the first candidate, wait this long in game time for one actuated
    // more strongly before completing.
    RebindingOperation& OnMatchWaitForAnother(float seconds);
    RebindingOperation& OnComplete(Callback callback);
    RebindingOperation& OnCancel(Callback callback);

    RebindingOperation& Start();
    void Cancel();
    // Stops without calling back; the operation can be started again.
    void Dispose();

    bool IsRunning() const { return running_; }
    bool IsCompleted() const { return completed_; }
    bool IsCanceled() const { return canceled_; }
    InputAction* Action() const { return action_.Get(); }
    int BindingIndex() const { return bindingIndex_; }
    // The control chosen so far (null before the first candidate) and, once
    // complete, the path it was bound with.
    const InputControl* Candidate() const { return candidate_; }
    const std::string& BoundPath() const { return boundPath_; }

private:
    friend class InputSystem;

    void OnControlChanged(const InputControl& control, float magnitudeBefore);
    void OnFrame(double now);
    void OnDeviceRemoved(const InputDevice& device);
    void SystemGone();
    void Finish(bool complete);
    void Stop();

    Ref<InputAction> action_;
    int bindingIndex_;
    Ref<InputSystem> system_;
    std::vector<ControlFilter> excluded_;
    std::vector<ControlPath> cancelPaths_;
    float wait_ = 0.0f;
    Callback onComplete_;
    Callback onCancel_;

    bool running_ = false;
    bool completed_ = false;
    bool canceled_ = false;
    const InputControl* candidate_ = nullptr;
    float candidateMagnitude_ = 0.0f;
    double candidateSince_ = 0.0;
    std::string boundPath_;
};

std::unique_ptr<RebindingOperation> PerformInteractiveRebinding(InputAction& action, int bindingIndex);

}  // namespace engine
