#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "engine/input/input_device.h"
#include "engine/math/vec.h"
#include "engine/scene/trackable.h"

namespace engine {

class InputSystem;

// The browser's gamepads as Gamepad devices, one each, polled once a frame:
// the page only reports their state, not changes. Pads in the standard
// mapping are read; others have no known layout and are left alone. With no
// pad seen, the page is asked only every few frames (asking copies every
// pad's state, a phone's most frequent needless work) and at once when it
// announces one.
class WebGamepads {
public:
    explicit WebGamepads(InputSystem& input);
    WebGamepads(const WebGamepads&) = delete;
    WebGamepads& operator=(const WebGamepads&) = delete;
    ~WebGamepads();

    // Reads every pad and sends what changed; adds and removes devices as
    // pads come and go. True when some button went down (a gesture).
    bool Poll();
    // Everything back to rest, as if every pad was let go.
    void ReleaseAll();
    std::size_t Count() const;

private:
    static constexpr std::size_t kButtons = 17;
    struct Pad {
        Ref<InputDevice> device;
        std::array<bool, kButtons> buttons{};
        Vec2 leftStick;
        Vec2 rightStick;
        float leftTrigger = 0.0f;
        float rightTrigger = 0.0f;
        Vec2 dpad;
    };

    static constexpr int kIdleFramesBetweenPolls = 30;

    Ref<InputSystem> input_;
    std::vector<Pad> pads_;  // by the page's index; empty device: no pad there
    bool supported_ = true;
    bool announced_ = false;  // the page said a pad came since the last poll
    int idleFrames_ = 0;
};

}  // namespace engine
