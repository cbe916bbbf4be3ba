/*
 * Splits platform input into two streams: control values on three devices it registers with the
 * InputSystem, and queued pointer events for the EventSystem. Both systems and the devices are
 * held through Refs that are checked before use, so one stream keeps going when the other's
 * receiver is gone. Presses are recorded here, in mousePress_ and fingers_, and that record
 * decides which moves and ups reach the UI. ReleaseAll turns the same record into releases and
 * then empties it.
 */
#include "engine/ui/device_feed.h"

#include <algorithm>

#include "engine/input/input_system.h"
#include "engine/ui/event_system.h"

namespace engine {
namespace {

// Read both to name a button's control and to release the buttons in ReleaseAll, so an entry added
// here is covered by both.
constexpr struct {
    PointerButton pointer;
    std::string_view control;
} kMouseControls[] = {
    {PointerButton::Left, "leftButton"},
    {PointerButton::Right, "rightButton"},
    {PointerButton::Middle, "middleButton"},
};

std::string_view MouseControl(PointerButton button) {
    for (const auto& b : kMouseControls) {
        if (b.pointer == button) return b.control;
    }
    return {};
}

}  // namespace

DeviceFeed::DeviceFeed(InputSystem& input, EventSystem& events)
    : input_(input),
      events_(events),
      keyboard_(input.AddDevice(DeviceLayout::Keyboard, "Keyboard")),
      mouse_(input.AddDevice(DeviceLayout::Mouse, "Mouse")),
      touchscreen_(input.AddDevice(DeviceLayout::Touchscreen, "Touchscreen")) {}

DeviceFeed::~DeviceFeed() {
    // The input system may be gone before this feed, and then there is nothing to remove the
    // devices from.
    InputSystem* input = input_.Get();
    if (!input) return;
    for (InputDevice* device : {touchscreen_.Get(), mouse_.Get(), keyboard_.Get()}) {
        if (device) input->RemoveDevice(*device);
    }
}

void DeviceFeed::Key(std::string_view control, bool pressed) {
    InputSystem* input = input_.Get();
    InputDevice* keyboard = keyboard_.Get();
    if (input && keyboard && !control.empty()) input->SetButton(*keyboard, control, pressed);
}

// ------------------------------------------------------------ mouse

void DeviceFeed::MouseMoved(Vec2 position, Vec2 delta) {
    // Kept for ReleaseAll, which has no event to take a position from.
    mousePosition_ = position;
    InputSystem* input = input_.Get();
    InputDevice* mouse = mouse_.Get();
    if (input && mouse) {
        input->QueueValue(*mouse, "position", position);
        input->QueueValue(*mouse, "delta", delta);
    }
    // Without a press the move goes to the device alone; the event system ignores moves of a
    // pointer that is not down.
    if (EventSystem* events = events_.Get(); events && mousePress_) events->QueuePointerMove(kMousePointerId, position);
}

void DeviceFeed::MouseButton(PointerButton button, bool pressed, Vec2 position) {
    mousePosition_ = position;
    InputSystem* input = input_.Get();
    InputDevice* mouse = mouse_.Get();
    if (input && mouse) {
        input->QueueValue(*mouse, "position", position);
        input->SetButton(*mouse, MouseControl(button), pressed);
    }
    EventSystem* events = events_.Get();
    if (!events) return;
    // The device saw every button above, but the UI gets one press at a time. Left down, right
    // down, left up, right up queues only the left down and the left up.
    if (pressed && !mousePress_) {
        mousePress_ = button;
        events->QueuePointerDown(kMousePointerId, position, button);
    } else if (!pressed && mousePress_ == button) {
        mousePress_.reset();
        events->QueuePointerUp(kMousePointerId, position, button);
    }
}

void DeviceFeed::MouseScrolled(Vec2 scroll) {
    InputSystem* input = input_.Get();
    InputDevice* mouse = mouse_.Get();
    if (input && mouse) input->QueueValue(*mouse, "scroll", scroll);
}

// ------------------------------------------------------------ touch

DeviceFeed::Finger* DeviceFeed::FindFinger(FingerKey key) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.key == key; });
    // Points into fingers_, so it is invalid after a push_back or an erase.
    return it == fingers_.end() ? nullptr : &*it;
}

int DeviceFeed::FreePointerId() const {
    // Takes the lowest id not in use: with ids 0 and 2 down, the next finger gets 1.
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.pointerId == id; })) ++id;
    return id;
}

// An empty `press` or `delta` leaves that control untouched.
void DeviceFeed::DriveTouchscreen(Vec2 position, std::optional<bool> press, std::optional<Vec2> delta) {
    InputSystem* input = input_.Get();
    InputDevice* touchscreen = touchscreen_.Get();
    if (!input || !touchscreen) return;
    input->QueueValue(*touchscreen, "position", position);
    if (delta) input->QueueValue(*touchscreen, "delta", *delta);
    if (press) input->SetButton(*touchscreen, "press", *press);
}

void DeviceFeed::FingerDown(FingerKey key, Vec2 position) {
    Finger* finger = FindFinger(key);
    if (!finger) {
        fingers_.push_back({key, FreePointerId(), position});
        // Taken only after the push, which may have moved the vector's storage.
        finger = &fingers_.back();
    }
    finger->position = position;
    // The event system ends the old press of a repeated down itself.
    if (EventSystem* events = events_.Get()) events->QueuePointerDown(finger->pointerId, position);
    // While another finger drives the touchscreen, this one is a UI pointer only. A repeated down
    // of the driving finger has the same id and passes.
    if (primaryPointer_ && *primaryPointer_ != finger->pointerId) return;
    primaryPointer_ = finger->pointerId;
    DriveTouchscreen(position, true, std::nullopt);
}

bool DeviceFeed::FingerMoved(FingerKey key, Vec2 position, std::optional<Vec2> delta) {
    Finger* finger = FindFinger(key);
    if (!finger) return false;
    // Worked out before the stored position is overwritten: from (10, 10) to (13, 14) without a
    // given delta is (3, 4).
    const Vec2 moved = delta ? *delta : position - finger->position;
    finger->position = position;
    if (EventSystem* events = events_.Get()) events->QueuePointerMove(finger->pointerId, position);
    if (primaryPointer_ == finger->pointerId) DriveTouchscreen(position, std::nullopt, moved);
    return true;
}

bool DeviceFeed::FingerUp(FingerKey key, Vec2 position) {
    Finger* finger = FindFinger(key);
    if (!finger) return false;
    // Copied out because the erase below invalidates `finger`.
    const int pointerId = finger->pointerId;
    fingers_.erase(fingers_.begin() + (finger - fingers_.data()));
    if (EventSystem* events = events_.Get()) events->QueuePointerUp(pointerId, position);
    if (primaryPointer_ != pointerId) return true;
    // Fingers still down do not take over by moving; the touchscreen waits for the next
    // FingerDown. With 0 and 1 down, lifting 0 leaves 1 as a UI pointer only.
    primaryPointer_.reset();
    DriveTouchscreen(position, false, std::nullopt);
    return true;
}

// ------------------------------------------------------------ focus

void DeviceFeed::ReleaseAll() {
    if (InputSystem* input = input_.Get()) {
        // Whole keyboard: a press still in the queue is undone too.
        if (InputDevice* keyboard = keyboard_.Get()) {
            for (const auto& key : keyboard->Controls()) input->QueueValue(*key, Vec2{});
        }
        if (InputDevice* mouse = mouse_.Get()) {
            for (const auto& b : kMouseControls) input->SetButton(*mouse, b.control, false);
        }
        if (InputDevice* touchscreen = touchscreen_.Get()) input->SetButton(*touchscreen, "press", false);
    }
    // Ups rather than EventSystem::CancelPointer: a down still in its queue
    // would escape a cancel.
    EventSystem* events = events_.Get();
    if (events && mousePress_) events->QueuePointerUp(kMousePointerId, mousePosition_, *mousePress_);
    if (events) {
        for (const Finger& f : fingers_) events->QueuePointerUp(f.pointerId, f.position);
    }
    // With the record cleared, a release that does arrive late queues no second up: MouseButton
    // finds no matching press and FingerUp returns false.
    mousePress_.reset();
    fingers_.clear();
    primaryPointer_.reset();
}

}  // namespace engine
