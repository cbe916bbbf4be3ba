/*
 * Turns queued changes into control values, frame edges and action evaluation, one change at a
 * time, so a press and release queued together are both seen. Update clears old edges and lapsed
 * deltas, evaluates the sets, applies the queue, runs the translators and applies their output,
 * then flushes removals and ticks the rebinds. Handlers may call back in at many of these points:
 * updating_ holds back device removals, and iterating_ keeps detached listeners as empty slots
 * until no loop is running.
 */
#include "engine/input/input_system.h"

#include <algorithm>

#include "engine/input/control_path.h"
#include "engine/input/input_action_set.h"
#include "engine/input/rebinding.h"
#include "engine/log/log.h"

namespace engine {

InputSystem::InputSystem() = default;

InputSystem::~InputSystem() {
    for (InputActionSet* set : sets_) {
        if (set) set->SystemGone();
    }
    for (RebindingOperation* op : rebinds_) {
        if (op) op->SystemGone();
    }
}

// ------------------------------------------------------------ devices

InputDevice& InputSystem::AddDevice(DeviceLayout layout, std::string displayName) {
    return Add(layout, std::move(displayName), false);
}

InputDevice& InputSystem::Add(DeviceLayout layout, std::string displayName, bool isVirtual) {
    if (displayName.empty()) displayName = std::string(LayoutName(layout));
    devices_.push_back(std::make_unique<InputDevice>(layout, nextDeviceId_++, std::move(displayName), isVirtual));
    // The generation moves on each addition and removal, so a holder of resolved controls can tell
    // that the device list has changed.
    ++generation_;
    InputDevice& device = *devices_.back();
    DeviceAdded.Raise(device);
    return device;
}

void InputSystem::RemoveDevice(InputDevice& device) {
    if (FindDevice(device.Id()) != &device) return;
    if (std::find(pendingRemovals_.begin(), pendingRemovals_.end(), &device) == pendingRemovals_.end()) {
        pendingRemovals_.push_back(&device);
    }
    if (updating_ > 0) return;
    // With updating_ raised, a removal requested by a handler joins the list being drained instead
    // of starting a nested flush.
    ++updating_;
    FlushRemovals();
    --updating_;
    Compact();
}

void InputSystem::FlushRemovals() {
    while (!pendingRemovals_.empty()) {
        InputDevice* device = pendingRemovals_.front();
        // The entry goes before the removal runs, because handlers may append more devices; the
        // loop takes those too.
        pendingRemovals_.erase(pendingRemovals_.begin());
        RemoveNow(*device);
    }
}

void InputSystem::RemoveNow(InputDevice& device) {
    auto it = std::find_if(devices_.begin(), devices_.end(), [&](const auto& d) { return d.get() == &device; });
    if (it == devices_.end()) return;
    // Leaving devices_ first means lookups and path queries no longer find the device, while this
    // local keeps it alive until the function returns.
    std::unique_ptr<InputDevice> owned = std::move(*it);
    devices_.erase(it);
    ++generation_;
    // Only the pointer is cleared, not the user count, so VirtualDevice makes a new device if
    // users remain.
    for (VirtualSlot& slot : virtual_) {
        if (slot.device == &device) slot.device = nullptr;
    }
    // Parts read through their whole, so all values are zeroed before any pressed state is
    // refreshed.
    for (const auto& c : device.Controls()) {
        if (!c->Whole()) c->value_ = {};
    }
    for (const auto& c : device.Controls()) c->RefreshPressed();

    ++iterating_;
    for (InputActionSet* set : sets_) {
        if (set) set->ForgetDevice(device);
    }
    // Goes by index because a callback may attach another rebind and reallocate the list.
    for (std::size_t i = 0; i < rebinds_.size(); ++i) {
        if (rebinds_[i]) rebinds_[i]->OnDeviceRemoved(device);
    }
    --iterating_;
    // The device still exists here, so cancel handlers can look at its controls.
    EvaluateSets();
    DeviceRemoved.Raise(device);
}

std::vector<InputDevice*> InputSystem::Devices() const {
    std::vector<InputDevice*> out;
    for (const auto& d : devices_) out.push_back(d.get());
    return out;
}

InputDevice* InputSystem::FindDevice(int id) const {
    for (const auto& d : devices_) {
        if (d->Id() == id) return d.get();
    }
    return nullptr;
}

InputDevice& InputSystem::AcquireVirtualDevice(DeviceLayout layout) {
    // Counts each user, even when the device already exists, so every acquire needs its own
    // release.
    ++virtual_[static_cast<std::size_t>(layout)].users;
    return VirtualDevice(layout);
}

InputDevice& InputSystem::VirtualDevice(DeviceLayout layout) {
    VirtualSlot& slot = virtual_[static_cast<std::size_t>(layout)];
    if (!slot.device) slot.device = &Add(layout, "Virtual " + std::string(LayoutName(layout)), true);
    return *slot.device;
}

void InputSystem::ReleaseVirtualDevice(DeviceLayout layout) {
    VirtualSlot& slot = virtual_[static_cast<std::size_t>(layout)];
    // With two users, the first release leaves one and returns; the second reaches zero and
    // removes the device. A surplus release does nothing.
    if (slot.users == 0 || --slot.users > 0 || !slot.device) return;
    InputDevice* device = slot.device;
    // Cleared before the removal, which may be deferred during an Update: an acquire made
    // meanwhile then gets a fresh device, not the one about to go.
    slot.device = nullptr;
    RemoveDevice(*device);
}

// ------------------------------------------------------------ the queue

void InputSystem::QueueValue(InputDevice& device, std::string_view control, float value) {
    QueueValue(device, control, Vec2{value, 0.0f});
}

void InputSystem::QueueValue(InputDevice& device, std::string_view control, Vec2 value) {
    const InputControl* c = device.FindControl(control);
    if (!c) {
        Log::Error("Input: {0} has no control \"{1}\".", device.DisplayName(), control);
        return;
    }
    Queue(*c, value);
}

void InputSystem::QueueValue(const InputControl& control, Vec2 value) { Queue(control, value); }

void InputSystem::SetButton(InputDevice& device, std::string_view control, bool pressed) {
    QueueValue(device, control, pressed ? 1.0f : 0.0f);
}

// Stores an id and an index instead of pointers, so a change whose device has gone by the time it
// is applied fails the lookup in ApplyQueued and is dropped.
void InputSystem::Queue(const InputControl& control, Vec2 value) {
    const auto& controls = control.Device().Controls();
    const auto it = std::find_if(controls.begin(), controls.end(), [&](const auto& c) { return c.get() == &control; });
    queue_.push_back({control.Device().Id(), static_cast<std::size_t>(it - controls.begin()), value});
}

// ------------------------------------------------------------ the frame

void InputSystem::Update(double now) {
    now_ = now;
    ++updating_;
    std::vector<Queued> events;
    events.swap(queue_);  // changes queued by handlers wait for the next frame

    // Lapsed controls are only collected here. Applying one runs handlers that may add devices and
    // upset this loop, and every old edge must be cleared before new ones are set.
    std::vector<InputControl*> lapsed;
    for (const auto& d : devices_) {
        const auto& controls = d->Controls();
        for (std::size_t i = 0; i < controls.size(); ++i) {
            InputControl& c = *controls[i];
            c.ClearFrameEdges();
            if (!c.ResetsEachFrame() || c.AtRest()) continue;
            // A delta with fresh input is not reset first, so actions do not see a brief return to
            // zero between two moving frames.
            const bool renewed = std::any_of(events.begin(), events.end(), [&](const Queued& e) {
                return e.deviceId == d->Id() && e.controlIndex == i;
            });
            if (!renewed) lapsed.push_back(&c);
        }
    }
    for (InputControl* c : lapsed) Apply(*c, {}, false);

    // Actions enabled since the last frame take their first look here.
    EvaluateSets();
    ApplyQueued(events);
    RunTranslators();
    FlushRemovals();

    ++iterating_;
    for (std::size_t i = 0; i < rebinds_.size(); ++i) {
        if (rebinds_[i]) rebinds_[i]->OnFrame(now_);
    }
    --iterating_;
    --updating_;
    Compact();
}

void InputSystem::ApplyQueued(const std::vector<Queued>& events) {
    for (const Queued& e : events) {
        InputDevice* d = FindDevice(e.deviceId);
        // A device waiting for removal takes no further changes, though it is still in devices_.
        if (!d || std::find(pendingRemovals_.begin(), pendingRemovals_.end(), d) != pendingRemovals_.end()) continue;
        if (e.controlIndex >= d->Controls().size()) continue;
        Apply(*d->Controls()[e.controlIndex], e.value, true);
    }
}

void InputSystem::RunTranslators() {
    if (translators_.empty()) return;
    // What handlers queued while the frame's changes went in waits for the
    // next frame; what the translators queue now is applied at once.
    const std::size_t waiting = queue_.size();
    ++iterating_;
    for (std::size_t i = 0; i < translators_.size(); ++i) {
        if (translators_[i].second) translators_[i].second();
    }
    --iterating_;
    // With two changes waiting and three added by translators, the last three move out and two
    // stay. The queue is trimmed before they are applied, since handlers may queue more.
    std::vector<Queued> translated(queue_.begin() + static_cast<std::ptrdiff_t>(waiting), queue_.end());
    queue_.resize(waiting);
    ApplyQueued(translated);
    Compact();
}

int InputSystem::AddTranslator(Translator translator) {
    translators_.emplace_back(nextTranslatorId_, std::move(translator));
    return nextTranslatorId_++;
}

void InputSystem::RemoveTranslator(int id) {
    for (auto& [tid, fn] : translators_) {
        // Emptied, not erased, so the indices of a running translator loop hold.
        if (tid == id) fn = nullptr;
    }
    Compact();
}

void InputSystem::Apply(InputControl& control, Vec2 value, bool fromQueue) {
    InputControl& root = control.Root();
    // Moves of (3, 0) and (2, 1) in one frame give (5, 1); the first replaces whatever the
    // previous frame left. A lapse passes false, so it does not count as a touch.
    if (fromQueue) {
        // Several deltas in one frame add up.
        if (root.ResetsEachFrame() && root.touchedThisFrame_) value = root.value_ + value;
        root.touchedThisFrame_ = true;
    }
    const float before = control.Magnitude();
    // An unchanged value ends here, with no new sequence number, edges or evaluation.
    if (!control.Write(value)) return;
    root.changeSeq_ = ++seq_;
    root.RefreshPressed();
    // Writing one part can move others, as y moves both up and down, so all are refreshed before
    // the sets look.
    for (InputControl* part : root.parts_) part->RefreshPressed();
    // Pointer motion alone says nothing about what the player is holding.
    const bool motion = root.ResetsEachFrame() || (root.Type() == ControlType::Vec2 && root.Name() == "position");
    // Only the crossing counts: 0.3 to 0.6 raises the event, 0.6 to 0.9 does not.
    if (!motion && before < kPressPoint && control.Magnitude() >= kPressPoint && !control.Device().IsVirtual())
        DeviceActuated.Raise(control.Device());

    EvaluateSets();
    ++iterating_;
    for (std::size_t i = 0; i < rebinds_.size(); ++i) {
        if (rebinds_[i]) rebinds_[i]->OnControlChanged(control, before);
    }
    --iterating_;
    Compact();
}

void InputSystem::EvaluateSets() {
    ++iterating_;
    // A set may attach or detach others while it evaluates: the index survives growth, and a
    // detached set leaves a null slot that is skipped.
    for (std::size_t i = 0; i < sets_.size(); ++i) {
        if (InputActionSet* set = sets_[i]) set->Evaluate();
    }
    --iterating_;
    Compact();
}

// ------------------------------------------------------------ queries

std::vector<InputControl*> InputSystem::ResolvePath(std::string_view path) const {
    std::vector<InputControl*> out;
    // A path that does not parse gives an empty list, so the queries below answer false for it.
    const auto parsed = ParseControlPath(path);
    if (!parsed) return out;
    for (const auto& d : devices_) {
        if (!EqualsIgnoreCase(parsed->layout, d->LayoutName())) continue;
        if (InputControl* c = d->FindControl(parsed->control)) out.push_back(c);
    }
    return out;
}

bool InputSystem::IsPressed(std::string_view path) const {
    const auto controls = ResolvePath(path);
    // One pressed control is enough: with two gamepads connected, either can satisfy the path.
    return std::any_of(controls.begin(), controls.end(), [](const InputControl* c) { return c->IsPressed(); });
}

bool InputSystem::WasPressedThisFrame(std::string_view path) const {
    const auto controls = ResolvePath(path);
    return std::any_of(controls.begin(), controls.end(),
                       [](const InputControl* c) { return c->WasPressedThisFrame(); });
}

bool InputSystem::WasReleasedThisFrame(std::string_view path) const {
    const auto controls = ResolvePath(path);
    return std::any_of(controls.begin(), controls.end(),
                       [](const InputControl* c) { return c->WasReleasedThisFrame(); });
}

// ------------------------------------------------------------ listeners

void InputSystem::Attach(InputActionSet& set) { sets_.push_back(&set); }

void InputSystem::Detach(InputActionSet& set) {
    std::replace(sets_.begin(), sets_.end(), &set, static_cast<InputActionSet*>(nullptr));
    Compact();
}

void InputSystem::Attach(RebindingOperation& op) {
    // Attaching the same operation again keeps one slot, so it is not called twice per change.
    if (std::find(rebinds_.begin(), rebinds_.end(), &op) == rebinds_.end()) rebinds_.push_back(&op);
}

void InputSystem::Detach(RebindingOperation& op) {
    std::replace(rebinds_.begin(), rebinds_.end(), &op, static_cast<RebindingOperation*>(nullptr));
    Compact();
}

void InputSystem::Compact() {
    // An enclosing loop still relies on its indices, so the slots stay until the outermost one
    // ends and calls this again.
    if (iterating_ > 0) return;
    std::erase(sets_, nullptr);
    std::erase(rebinds_, nullptr);
    std::erase_if(translators_, [](const auto& t) { return !t.second; });
}

}  // namespace engine
