#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/event/game_event.h"
#include "engine/input/input_device.h"
#include "engine/math/vec.h"
#include "engine/scene/trackable.h"

namespace engine {

class InputActionSet;
class RebindingOperation;

// Devices, their queued state changes and the action sets listening to them.
// A backend queues changes whenever they arrive; Update(now), once per frame
// before any game code, applies them in order and moves actions through their
// phases. Nothing here reads a clock: `now` is game time.
class InputSystem : public Trackable {
public:
    InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;
    ~InputSystem() override;

    // Devices. A display name defaults to the layout name.
    InputDevice& AddDevice(DeviceLayout layout, std::string displayName = {});
    // Its controls read rest and actions it drove are canceled before
    // DeviceRemoved; during an Update this waits for the queue to be applied.
    void RemoveDevice(InputDevice& device);
    std::vector<InputDevice*> Devices() const;
    InputDevice* FindDevice(int id) const;
    GameEvent<InputDevice&> DeviceAdded;
    GameEvent<InputDevice&> DeviceRemoved;
    // A control of a real device was pressed or pushed past its press point;
    // tells which kind of device the player is using right now.
    GameEvent<InputDevice&> DeviceActuated;

    // Queued state changes; an unknown control is logged and dropped.
    void QueueValue(InputDevice& device, std::string_view control, float value);
    void QueueValue(InputDevice& device, std::string_view control, Vec2 value);
    void QueueValue(const InputControl& control, Vec2 value);
    void SetButton(InputDevice& device, std::string_view control, bool pressed);

    void Update(double now);
    double Now() const { return now_; }

    // Code that turns some controls into others (keys into a stick) runs in
    // Update once the frame's device changes are in; what it queues is applied
    // in that same Update, so the control it drives is never a frame behind.
    using Translator = std::function<void()>;
    int AddTranslator(Translator translator);
    void RemoveTranslator(int id);

    // Every control on every device that `path` names.
    std::vector<InputControl*> ResolvePath(std::string_view path) const;
    bool IsPressed(std::string_view path) const;
    bool WasPressedThisFrame(std::string_view path) const;
    bool WasReleasedThisFrame(std::string_view path) const;

    // The shared device behind on-screen controls of a layout; made by the
    // first user and removed with the last.
    InputDevice& AcquireVirtualDevice(DeviceLayout layout);
    void ReleaseVirtualDevice(DeviceLayout layout);

private:
    friend class InputAction;
    friend class InputActionSet;
    friend class RebindingOperation;
    friend class VirtualControl;

    struct Queued {
        int deviceId;
        std::size_t controlIndex;
        Vec2 value;
    };
    struct VirtualSlot {
        InputDevice* device = nullptr;
        int users = 0;
    };

    std::uint64_t Sequence() const { return seq_; }
    std::uint64_t Generation() const { return generation_; }
    void Attach(InputActionSet& set);
    void Detach(InputActionSet& set);
    void Attach(RebindingOperation& op);
    void Detach(RebindingOperation& op);

    InputDevice& Add(DeviceLayout layout, std::string displayName, bool isVirtual);
    InputDevice& VirtualDevice(DeviceLayout layout);
    void Queue(const InputControl& control, Vec2 value);
    void Apply(InputControl& control, Vec2 value, bool fromQueue);
    void ApplyQueued(const std::vector<Queued>& events);
    void RunTranslators();
    void EvaluateSets();
    void FlushRemovals();
    void RemoveNow(InputDevice& device);
    void Compact();

    std::vector<std::unique_ptr<InputDevice>> devices_;
    std::vector<Queued> queue_;
    std::vector<InputActionSet*> sets_;         // null slots left by sets detached mid-update
    std::vector<RebindingOperation*> rebinds_;  // likewise
    std::vector<InputDevice*> pendingRemovals_;
    std::vector<std::pair<int, Translator>> translators_;  // empty functions are removed ones
    int nextTranslatorId_ = 1;
    std::array<VirtualSlot, 4> virtual_{};
    double now_ = 0.0;
    std::uint64_t seq_ = 0;
    std::uint64_t generation_ = 1;
    int nextDeviceId_ = 1;
    int updating_ = 0;   // defers device removals
    int iterating_ = 0;  // defers dropping null slots
};

}  // namespace engine
