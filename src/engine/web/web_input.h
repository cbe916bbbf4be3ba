#pragma once

#include <functional>
#include <string>

#include "engine/math/vec.h"
#include "engine/ui/device_feed.h"
#include "engine/web/web_gamepads.h"

struct EmscriptenKeyboardEvent;
struct EmscriptenMouseEvent;
struct EmscriptenTouchEvent;
struct EmscriptenWheelEvent;
struct EmscriptenFocusEvent;

namespace engine {

class EventSystem;
class InputDevice;
class InputSystem;

// Turns the page's keyboard, mouse, touch and gamepad events into device
// state for the InputSystem and pointer events for the UI, as SdlInput does
// for a window. Positions come out in canvas pixels, origin bottom-left, y up.
//
// Touches are fingers, each its own pointer (ids from 0, reused once lifted);
// the first finger down also drives the Touchscreen. The mouse is pointer -1.
class WebInput {
public:
    // Listens on the canvas named by the CSS selector `canvas`, keys on the
    // window. `gesture` runs on every key, tap and click: the page's sound may
    // only start from one.
    WebInput(InputSystem& input, EventSystem& events, std::string canvas, std::function<void()> gesture);
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;
    // Stops listening and removes every device it added.
    ~WebInput();

    // Reads the pads; once a frame, before the scene runs. A button going
    // down counts as a gesture.
    void PollPads() {
        if (pads_.Poll() && gesture_) gesture_();
    }
    // Releases every held key, button, stick and pointer: once the page has
    // lost focus, the releases would never arrive.
    void FocusLost();

    bool OnKey(int type, const EmscriptenKeyboardEvent& event);
    bool OnMouse(int type, const EmscriptenMouseEvent& event);
    bool OnWheel(const EmscriptenWheelEvent& event);
    bool OnTouch(int type, const EmscriptenTouchEvent& event);

private:
    // From CSS pixels relative to the canvas.
    Vec2 FromCss(double x, double y) const;
    // CSS pixels to canvas pixels, and the canvas height, as they are now.
    void ReadGeometry();

    DeviceFeed feed_;
    WebGamepads pads_;
    std::string canvas_;
    std::function<void()> gesture_;

    Vec2 cssScale_{1.0f, 1.0f};
    float canvasHeight_ = 0.0f;
    struct {
        double x = 0.0;
        double y = 0.0;
    } canvasOrigin_;  // CSS pixels from the page's corner
};

}  // namespace engine
