/*
 * Turns the browser's polled pad state into devices and value changes of the input system. Poll
 * takes one snapshot of the pads, compares each slot with the state remembered in its Pad, and
 * sends only what differs. A slot gains a device when a standard pad appears in it and loses that
 * device when the pad goes. ReleaseAll clears the remembered state as well as the controls, so the
 * two stay in step. Both the input system and the devices are held through references that can
 * turn empty, so they are checked before use.
 */
#include "engine/web/web_gamepads.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/input/input_system.h"
#include "engine/log/log.h"

namespace engine {
namespace {

// The standard mapping's buttons, by index; 6 and 7 are the triggers and
// 12 to 15 the d-pad, read separately.
constexpr std::string_view kButtonControls[] = {
    "buttonSouth",
    "buttonEast",
    "buttonWest",
    "buttonNorth",
    "leftShoulder",
    "rightShoulder",
    {},
    {},
    "select",
    "start",
    "leftStickPress",
    "rightStickPress",
    {},
    {},
    {},
    {},
    {},
};
constexpr int kLeftTrigger = 6, kRightTrigger = 7, kDpadUp = 12, kDpadDown = 13, kDpadLeft = 14, kDpadRight = 15;

// A pad may report fewer axes than are asked for; a missing one reads as centred.
float Axis(const EmscriptenGamepadEvent& e, int i) {
    return i < e.numAxes ? std::clamp(static_cast<float>(e.axis[i]), -1.0f, 1.0f) : 0.0f;
}
bool Down(const EmscriptenGamepadEvent& e, int i) { return i < e.numButtons && e.digitalButton[i]; }
float Analog(const EmscriptenGamepadEvent& e, int i) {
    return i < e.numButtons ? std::clamp(static_cast<float>(e.analogButton[i]), 0.0f, 1.0f) : 0.0f;
}

}  // namespace

// The callback only raises a flag, so devices are added in Poll and nowhere else.
WebGamepads::WebGamepads(InputSystem& input) : input_(input) {
    emscripten_set_gamepadconnected_callback(this, EM_FALSE,
                                             [](int, const EmscriptenGamepadEvent*, void* self) -> EM_BOOL {
                                                 static_cast<WebGamepads*>(self)->announced_ = true;
                                                 return EM_FALSE;
                                             });
}

// The page holds a bare pointer to this object, so the callback goes first. Devices are removed
// only if the input system still exists.
WebGamepads::~WebGamepads() {
    emscripten_set_gamepadconnected_callback(nullptr, EM_FALSE, nullptr);
    InputSystem* input = input_.Get();
    for (Pad& pad : pads_) {
        if (InputDevice* device = pad.device.Get(); input && device) input->RemoveDevice(*device);
    }
}

std::size_t WebGamepads::Count() const {
    return static_cast<std::size_t>(std::count_if(pads_.begin(), pads_.end(), [](const Pad& p) { return p.device; }));
}

bool WebGamepads::Poll() {
    InputSystem* input = input_.Get();
    if (!input || !supported_) return false;
    // The counter moves only while no pad is known and none was announced. With a limit of 30, 29
    // calls return here and the 30th samples.
    if (Count() == 0 && !announced_ && ++idleFrames_ < kIdleFramesBetweenPolls) return false;
    idleFrames_ = 0;
    announced_ = false;
    // The count and status calls below read the snapshot taken here, so it must come first. A
    // failure ends polling for good, which also keeps the log to one line.
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) {
        supported_ = false;
        Log::Info("This browser reports no gamepads; keyboard, mouse and touch still work.");
        return false;
    }
    const int count = std::max(0, emscripten_get_num_gamepads());
    // The list grows but never shrinks: slots past the present count still go through the loop,
    // where their devices are removed.
    if (pads_.size() < static_cast<std::size_t>(count)) pads_.resize(static_cast<std::size_t>(count));
    bool pressed = false;
    for (std::size_t i = 0; i < pads_.size(); ++i) {
        Pad& pad = pads_[i];
        EmscriptenGamepadEvent e{};
        const bool here = static_cast<int>(i) < count &&
                          emscripten_get_gamepad_status(static_cast<int>(i), &e) == EMSCRIPTEN_RESULT_SUCCESS &&
                          e.connected && std::strcmp(e.mapping, "standard") == 0;
        if (!here) {
            if (InputDevice* device = pad.device.Get()) input->RemoveDevice(*device);
            pad = Pad{};
            continue;
        }
        // Starts from a pad at rest, so a button already held when the pad appears is sent as a
        // press.
        if (!pad.device) {
            pad = Pad{};
            pad.device = &input->AddDevice(DeviceLayout::Gamepad, e.id[0] ? e.id : "Gamepad");
        }
        InputDevice& device = *pad.device.Get();
        for (std::size_t b = 0; b < kButtons; ++b) {
            const bool down = Down(e, static_cast<int>(b));
            if (down == pad.buttons[b]) continue;
            pad.buttons[b] = down;
            // Buttons without a control name, such as the triggers and the d-pad, count as a
            // gesture too.
            pressed = pressed || down;
            if (!kButtonControls[b].empty()) input->SetButton(device, kButtonControls[b], down);
        }
        // The page's y grows downward; ours grows up.
        const Vec2 left{Axis(e, 0), -Axis(e, 1)};
        const Vec2 right{Axis(e, 2), -Axis(e, 3)};
        if (left != pad.leftStick) input->QueueValue(device, "leftStick", pad.leftStick = left);
        if (right != pad.rightStick) input->QueueValue(device, "rightStick", pad.rightStick = right);
        const float lt = Analog(e, kLeftTrigger);
        const float rt = Analog(e, kRightTrigger);
        if (lt != pad.leftTrigger) input->QueueValue(device, "leftTrigger", pad.leftTrigger = lt);
        if (rt != pad.rightTrigger) input->QueueValue(device, "rightTrigger", pad.rightTrigger = rt);
        const auto held = [&](int b) { return pad.buttons[static_cast<std::size_t>(b)] ? 1.0f : 0.0f; };
        // Uses the button states updated above. Right and up together give (1, 1); left and right
        // together cancel to 0.
        const Vec2 dpad{held(kDpadRight) - held(kDpadLeft), held(kDpadUp) - held(kDpadDown)};
        if (dpad != pad.dpad) input->QueueValue(device, "dpad", pad.dpad = dpad);
    }
    return pressed;
}

void WebGamepads::ReleaseAll() {
    InputSystem* input = input_.Get();
    for (Pad& pad : pads_) {
        InputDevice* device = pad.device.Get();
        if (!input || !device) continue;
        for (const auto& control : device->Controls()) {
            if (!control->Whole()) input->QueueValue(*control, Vec2{});
        }
        // Still held when the page comes back: sent again as a new press.
        const Ref<InputDevice> keep = pad.device;
        // The reset would also drop the device, and the next Poll would then add a second one for
        // the same pad.
        pad = Pad{};
        pad.device = keep;
    }
}

}  // namespace engine
