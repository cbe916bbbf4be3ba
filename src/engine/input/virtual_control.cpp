/*
 * Feeds values from an on-screen control into the input queue as a device would. The constructor
 * resolves the path to a layout and a control name and acquires the layout's virtual device, which
 * the destructor gives back. An empty layout_ marks a path that did not resolve, and sending and
 * destruction then do nothing.
 */
#include "engine/input/virtual_control.h"

#include <utility>

#include "engine/input/control_path.h"
#include "engine/input/input_system.h"
#include "engine/log/log.h"

namespace engine {

VirtualControl::VirtualControl(InputSystem& input, std::string path) : system_(input), path_(std::move(path)) {
    const auto parsed = ParseControlPath(path_);
    const auto layout = parsed ? ParseLayout(parsed->layout) : std::nullopt;
    if (!layout) {
        Log::Error("Input: on-screen control path \"{0}\" names no device; use the <Layout>/control form.", path_);
        return;
    }
    InputDevice& device = input.AcquireVirtualDevice(*layout);
    if (!device.FindControl(parsed->control)) {
        Log::Error("Input: on-screen control path \"{0}\": a {1} has no control \"{2}\".", path_, LayoutName(*layout),
                   parsed->control);
        // Balances the acquire above. layout_ is still empty here, so the destructor will not
        // release the device a second time.
        input.ReleaseVirtualDevice(*layout);
        return;
    }
    layout_ = layout;
    control_ = parsed->control;
}

VirtualControl::~VirtualControl() {
    InputSystem* system = system_.Get();
    if (!system || !layout_) return;
    Release();  // others may still share the device
    system->ReleaseVirtualDevice(*layout_);
}

void VirtualControl::SendValue(Vec2 value) {
    InputSystem* system = system_.Get();
    if (!system || !layout_) return;
    system->QueueValue(system->VirtualDevice(*layout_), control_, value);
}

// A one-axis value travels in x, with y at zero.
void VirtualControl::SendValue(float value) { SendValue(Vec2{value, 0.0f}); }

void VirtualControl::Release() { SendValue(Vec2{}); }

}  // namespace engine
