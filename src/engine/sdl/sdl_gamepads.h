#pragma once

#include <SDL.h>

#include <cstddef>
#include <vector>

#include "engine/input/input_device.h"
#include "engine/math/vec.h"
#include "engine/scene/trackable.h"

namespace engine {

class InputSystem;

// SDL game controllers as Gamepad devices, one each, following hot-plugging.
// Sticks read y up; triggers read 0..1; the d-pad buttons drive "dpad".
class SdlGamepads {
public:
    explicit SdlGamepads(InputSystem& input);
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;
    // Closes the pads and removes their devices.
    ~SdlGamepads();

    // Starts SDL's game controller support if nobody has, and opens the pads
    // already plugged in (their "added" events may follow; they are no-ops).
    void OpenConnected();
    // True for the controller events it acted on.
    bool HandleEvent(const SDL_Event& event);
    // Everything back to rest, as if every pad was let go.
    void ReleaseAll();

    std::size_t Count() const { return pads_.size(); }

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID instance = -1;
        Ref<InputDevice> device;
        Vec2 leftStick;
        Vec2 rightStick;
        unsigned dpad = 0;  // one bit per direction
    };

    void Open(int deviceIndex);
    void Close(SDL_JoystickID instance);
    Pad* Find(SDL_JoystickID instance);
    bool OnAxis(const SDL_ControllerAxisEvent& event);
    bool OnButton(const SDL_ControllerButtonEvent& event);

    Ref<InputSystem> input_;
    std::vector<Pad> pads_;
    bool startedSubsystem_ = false;
};

}  // namespace engine
