#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/trackable.h"
#include "engine/ui/pointer_event.h"

namespace engine {

class EventSystem;
class InputDevice;
class InputSystem;

// The pointer id the mouse has in pointer events; fingers count from 0.
inline constexpr int kMousePointerId = -1;

// What every windowed backend does with its platform's keyboard, mouse and
// touch events once it has named the key and placed the point: device state
// for the InputSystem and pointer events for the UI. Positions are in
// drawable pixels, origin bottom-left, y up.
//
// Each finger is its own pointer (ids from 0, reused once lifted); the first
// finger down also drives the Touchscreen until it lifts. The mouse's first
// button down owns its pointer press until that button comes up.
class DeviceFeed {
public:
    // How the platform tells one touch from another while it is down.
    struct FingerKey {
        std::int64_t device = 0;
        std::int64_t finger = 0;
        bool operator==(const FingerKey&) const = default;
    };

    // Adds a Keyboard, a Mouse and a Touchscreen.
    DeviceFeed(InputSystem& input, EventSystem& events);
    DeviceFeed(const DeviceFeed&) = delete;
    DeviceFeed& operator=(const DeviceFeed&) = delete;
    // Removes every device it added.
    ~DeviceFeed();

    // `control` is the keyboard control's name ("a", "space", ...).
    void Key(std::string_view control, bool pressed);

    void MouseMoved(Vec2 position, Vec2 delta);
    void MouseButton(PointerButton button, bool pressed, Vec2 position);
    // Up and right are positive.
    void MouseScrolled(Vec2 scroll);

    // A repeated down (its up was lost) starts a new press.
    void FingerDown(FingerKey key, Vec2 position);
    // Without a delta it is the distance from the last position. False for
    // a finger that is not down.
    bool FingerMoved(FingerKey key, Vec2 position, std::optional<Vec2> delta = std::nullopt);
    bool FingerUp(FingerKey key, Vec2 position);

    // Every held key, mouse button and finger let go: once the window or
    // page has lost focus, the releases would never arrive.
    void ReleaseAll();

private:
    struct Finger {
        FingerKey key;
        int pointerId;
        Vec2 position;
    };

    Finger* FindFinger(FingerKey key);
    int FreePointerId() const;
    void DriveTouchscreen(Vec2 position, std::optional<bool> press, std::optional<Vec2> delta);

    Ref<InputSystem> input_;
    Ref<EventSystem> events_;
    Ref<InputDevice> keyboard_;
    Ref<InputDevice> mouse_;
    Ref<InputDevice> touchscreen_;

    Vec2 mousePosition_{};
    std::optional<PointerButton> mousePress_;
    std::vector<Finger> fingers_;
    std::optional<int> primaryPointer_;
};

}  // namespace engine
