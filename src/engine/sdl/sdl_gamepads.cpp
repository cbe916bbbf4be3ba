/*
 * Keeps a list of opened SDL game controllers, each paired with a Gamepad device in the input
 * system, and turns their events into queued control values. Pads enter the list through Open,
 * called from the start-up scan or an "added" event, and leave through Close, on removal or
 * destruction. Axis and button events find their pad by SDL instance id. Since SDL reports one
 * axis or one d-pad button at a time while the controls take two-dimensional values, each pad
 * remembers its sticks and held directions between events.
 */
#include "engine/sdl/sdl_gamepads.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/input/input_system.h"
#include "engine/log/log.h"

namespace engine {
namespace {

// Separate bits, so held directions combine by OR: up and right together are 1 | 8 = 9.
constexpr unsigned kDpadUp = 1, kDpadDown = 2, kDpadLeft = 4, kDpadRight = 8;

// SDL's range is -32768..32767; both ends should read full deflection.
float StickAxis(Sint16 value) { return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f); }

// An empty name means the button drives no named control here, and OnButton then reports the event
// as not handled.
std::string_view ButtonControl(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return "buttonSouth";
        case SDL_CONTROLLER_BUTTON_B:
            return "buttonEast";
        case SDL_CONTROLLER_BUTTON_X:
            return "buttonWest";
        case SDL_CONTROLLER_BUTTON_Y:
            return "buttonNorth";
        case SDL_CONTROLLER_BUTTON_START:
            return "start";
        case SDL_CONTROLLER_BUTTON_BACK:
            return "select";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return "leftShoulder";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return "rightShoulder";
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return "leftStickPress";
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return "rightStickPress";
        default:
            return {};
    }
}

// Zero doubles as "not a d-pad button", which lets OnButton test and use the result in one step.
unsigned DpadBit(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return kDpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return kDpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return kDpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return kDpadRight;
        default:
            return 0;
    }
}

// Opposite directions cancel: left and right held together (4 | 8 = 12) give x = 1 - 1 = 0.
// Diagonals are not normalised, so 9 gives (1, 1).
Vec2 DpadVector(unsigned bits) {
    const auto held = [&](unsigned bit) { return (bits & bit) ? 1.0f : 0.0f; };
    return {held(kDpadRight) - held(kDpadLeft), held(kDpadUp) - held(kDpadDown)};
}

}  // namespace

SdlGamepads::SdlGamepads(InputSystem& input) : input_(input) {}

// Close erases the entry it finds, so the list shrinks on each pass and the loop ends.
SdlGamepads::~SdlGamepads() {
    while (!pads_.empty()) Close(pads_.back().instance);
    // Gives back only the start made by OpenConnected, after the controllers are closed; SDL
    // counts subsystem starts, so other users keep theirs.
    if (startedSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlGamepads::OpenConnected() {
    // The flag keeps a second call from starting the subsystem again, which the single quit in the
    // destructor would not balance. After a failure it stays false, so a later call tries again.
    if (!startedSubsystem_) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            Log::Info("No gamepad support ({0}); keyboard, mouse and touch still work.", SDL_GetError());
            return;
        }
        startedSubsystem_ = true;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) Open(i);
}

bool SdlGamepads::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // SDL puts a device index in `which` for this event, but an instance id in the removed
            // and remapped ones; the two must not be mixed up.
            Open(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            Close(event.cdevice.which);
            return true;
        // The pad's controls keep their names; a new mapping only changes
        // which SDL inputs feed them, and SDL handles that.
        case SDL_CONTROLLERDEVICEREMAPPED:
            return Find(event.cdevice.which) != nullptr;
        case SDL_CONTROLLERAXISMOTION:
            return OnAxis(event.caxis);
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            return OnButton(event.cbutton);
        default:
            return false;
    }
}

// The remembered sticks and d-pad must be cleared along with the device. Otherwise the next event
// on one axis would send the other axis's old value with it.
void SdlGamepads::ReleaseAll() {
    InputSystem* input = input_.Get();
    for (Pad& pad : pads_) {
        pad.leftStick = pad.rightStick = {};
        pad.dpad = 0;
        InputDevice* device = pad.device.Get();
        if (!input || !device) continue;
        for (const auto& control : device->Controls()) {
            if (!control->Whole()) input->QueueValue(*control, Vec2{});
        }
    }
}

void SdlGamepads::Open(int deviceIndex) {
    InputSystem* input = input_.Get();
    if (!input || !SDL_IsGameController(deviceIndex)) return;
    // Device indices shift as pads come and go, while the instance id stays with a pad for as long
    // as it is connected, so the id is the key. The Find check stops a pad met in both the scan
    // and its "added" event from getting two devices.
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (instance < 0 || Find(instance)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::Error("Gamepad {0} could not be opened ({1}); plug it in again to retry.", deviceIndex, SDL_GetError());
        return;
    }
    const char* name = SDL_GameControllerName(controller);
    // SDL may have no name for the controller, so null and empty both fall back to "Gamepad".
    InputDevice& device = input->AddDevice(DeviceLayout::Gamepad, name && *name ? name : "Gamepad");
    pads_.push_back({controller, instance, Ref<InputDevice>(device), {}, {}, 0});
}

void SdlGamepads::Close(SDL_JoystickID instance) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.instance == instance; });
    if (it == pads_.end()) return;
    // Copied because erasing invalidates the iterator, and the controller and device are still
    // needed below.
    const Pad pad = *it;
    // Gone from the list first: nothing may queue values for it again.
    pads_.erase(it);
    // Quitting the subsystem already closed every controller.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_GameControllerClose(pad.controller);
    InputSystem* input = input_.Get();
    if (InputDevice* device = pad.device.Get(); input && device) input->RemoveDevice(*device);
}

// The pointer goes into the vector, so it must not be kept across an Open or Close.
SdlGamepads::Pad* SdlGamepads::Find(SDL_JoystickID instance) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.instance == instance; });
    return it == pads_.end() ? nullptr : &*it;
}

bool SdlGamepads::OnAxis(const SDL_ControllerAxisEvent& event) {
    Pad* pad = Find(event.which);
    InputSystem* input = input_.Get();
    InputDevice* device = pad ? pad->device.Get() : nullptr;
    if (!input || !device) return false;
    const float v = StickAxis(event.value);
    switch (event.axis) {
        // SDL's y grows downward; ours grows up.
        case SDL_CONTROLLER_AXIS_LEFTX:
            pad->leftStick.x = v;
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            pad->leftStick.y = -v;
            break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            pad->rightStick.x = v;
            break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            pad->rightStick.y = -v;
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            // Triggers are single values and are queued directly with nothing remembered; the
            // lower bound keeps them in 0..1.
            input->QueueValue(*device, "leftTrigger", std::max(v, 0.0f));
            return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            input->QueueValue(*device, "rightTrigger", std::max(v, 0.0f));
            return true;
        default:
            return false;
    }
    // Only one axis changed, but the whole stick is queued. With x already at 0.5, an SDL y of
    // -32767 is stored as 1 and sends (0.5, 1).
    const bool left = event.axis == SDL_CONTROLLER_AXIS_LEFTX || event.axis == SDL_CONTROLLER_AXIS_LEFTY;
    input->QueueValue(*device, left ? "leftStick" : "rightStick", left ? pad->leftStick : pad->rightStick);
    return true;
}

bool SdlGamepads::OnButton(const SDL_ControllerButtonEvent& event) {
    Pad* pad = Find(event.which);
    InputSystem* input = input_.Get();
    InputDevice* device = pad ? pad->device.Get() : nullptr;
    if (!input || !device) return false;
    const bool pressed = event.state == SDL_PRESSED;
    if (const unsigned bit = DpadBit(event.button)) {
        // Changes just this button's bit: releasing up from 9 (up and right) leaves 8, and
        // DpadVector gives (1, 0).
        pad->dpad = pressed ? (pad->dpad | bit) : (pad->dpad & ~bit);
        input->QueueValue(*device, "dpad", DpadVector(pad->dpad));
        return true;
    }
    const std::string_view control = ButtonControl(event.button);
    if (control.empty()) return false;
    input->SetButton(*device, control, pressed);
    return true;
}

}  // namespace engine
