#pragma once

#include <SDL.h>

#include "engine/math/vec.h"
#include "engine/sdl/sdl_gamepads.h"
#include "engine/ui/device_feed.h"

namespace engine {

class EventSystem;
class InputDevice;
class InputSystem;

// Turns SDL's keyboard, mouse, touch and game controller events into device
// state for the InputSystem and pointer events for the UI.
//
// Positions come out in drawable pixels, origin bottom-left, y up: the space
// the game draws in. The window owner calls SetScreenGeometry before the
// first event and whenever the window or its drawable changes size.
class SdlInput {
public:
    // Adds a Keyboard, a Mouse and a Touchscreen; no SDL_Init needed for them.
    SdlInput(InputSystem& input, EventSystem& events);
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;
    // Removes every device it added.
    ~SdlInput() = default;

    // True when the event drove some device or pointer.
    bool HandleEvent(const SDL_Event& event);

    // Window size in points against drawable size in pixels (they differ on
    // high-DPI screens).
    void SetScreenGeometry(int windowW, int windowH, int drawableW, int drawableH);

    // Starts SDL's game controller support and opens the pads plugged in
    // before the game; later ones arrive as events.
    void OpenConnectedPads();
    std::size_t PadCount() const { return pads_.Count(); }

    // Releases every held key, button, stick and pointer: once the window
    // has lost focus, the releases would never arrive.
    void FocusLost();

private:
    bool OnKey(const SDL_KeyboardEvent& event);
    bool OnMouseMotion(const SDL_MouseMotionEvent& event);
    bool OnMouseButton(const SDL_MouseButtonEvent& event);
    bool OnMouseWheel(const SDL_MouseWheelEvent& event);
    bool OnFingerDown(const SDL_TouchFingerEvent& event);
    bool OnFingerMotion(const SDL_TouchFingerEvent& event);
    bool OnFingerUp(const SDL_TouchFingerEvent& event);

    // From window points (mouse) and from fractions of the window (touch).
    Vec2 FromWindowPoints(float x, float y) const;
    Vec2 FromWindowFraction(float x, float y) const;

    DeviceFeed feed_;
    SdlGamepads pads_;

    Vec2 pointScale_{1.0f, 1.0f};
    Vec2 drawableSize_{};
};

}  // namespace engine
