/*
 * Passes the page's keyboard, mouse, wheel and touch events to the device feed, in canvas pixels
 * with y growing upward. The constructor registers plain callbacks that carry this object as their
 * user pointer; each one forwards to an On method, whose result tells the browser whether the
 * event was used up. Mouse and touch handlers read the canvas geometry before converting any
 * position. Key, button and touch presses also run the gesture function, inside the browser's own
 * event call. Losing focus releases everything, pads included.
 */
#include "engine/web/web_input.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <optional>
#include <string_view>

#include "engine/web/web_canvas.h"
#include "engine/web/web_key_names.h"

namespace engine {
namespace {

// Further buttons, such as back and forward, give nothing, and OnMouse then leaves them to the
// browser.
std::optional<PointerButton> MouseButtonOf(unsigned short button) {
    // MouseEvent.button: 0 the main button, 1 the wheel, 2 the secondary.
    switch (button) {
        case 0:
            return PointerButton::Left;
        case 1:
            return PointerButton::Middle;
        case 2:
            return PointerButton::Right;
        default:
            return std::nullopt;
    }
}

WebInput* Self(void* user) { return static_cast<WebInput*>(user); }

// A true result makes Emscripten prevent the browser's default action for the event; false lets it
// go ahead.
EM_BOOL KeyCallback(int type, const EmscriptenKeyboardEvent* e, void* user) { return Self(user)->OnKey(type, *e); }
EM_BOOL MouseCallback(int type, const EmscriptenMouseEvent* e, void* user) { return Self(user)->OnMouse(type, *e); }
EM_BOOL WheelCallback(int, const EmscriptenWheelEvent* e, void* user) { return Self(user)->OnWheel(*e); }
EM_BOOL TouchCallback(int type, const EmscriptenTouchEvent* e, void* user) { return Self(user)->OnTouch(type, *e); }
EM_BOOL BlurCallback(int, const EmscriptenFocusEvent*, void* user) {
    Self(user)->FocusLost();
    return EM_FALSE;
}

}  // namespace

// The page keeps the address of this object from here on, so it must stay in place until the
// destructor has taken the callbacks off.
WebInput::WebInput(InputSystem& input, EventSystem& events, std::string canvas, std::function<void()> gesture)
    : feed_(input, events), pads_(input), canvas_(std::move(canvas)), gesture_(std::move(gesture)) {
    const char* target = canvas_.c_str();
    // Keys on the window: the canvas need not have focus.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, KeyCallback);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, KeyCallback);
    emscripten_set_mousedown_callback(target, this, EM_TRUE, MouseCallback);
    // Moves and ups on the window, so a drag that leaves the canvas still ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, MouseCallback);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, MouseCallback);
    emscripten_set_wheel_callback(target, this, EM_TRUE, WheelCallback);
    // Touch events keep going to the element the finger first landed on, so the canvas alone is
    // enough even when a drag leaves it.
    emscripten_set_touchstart_callback(target, this, EM_TRUE, TouchCallback);
    emscripten_set_touchmove_callback(target, this, EM_TRUE, TouchCallback);
    emscripten_set_touchend_callback(target, this, EM_TRUE, TouchCallback);
    emscripten_set_touchcancel_callback(target, this, EM_TRUE, TouchCallback);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, BlurCallback);
}

WebInput::~WebInput() {
    const char* target = canvas_.c_str();
    // A null callback removes a registration. Keys, moves and ups sit on the window and mouse
    // presses on the canvas; going over both targets covers them all.
    for (const char* on : {EMSCRIPTEN_EVENT_TARGET_WINDOW, target}) {
        emscripten_set_keydown_callback(on, nullptr, EM_TRUE, nullptr);
        emscripten_set_keyup_callback(on, nullptr, EM_TRUE, nullptr);
        emscripten_set_mousedown_callback(on, nullptr, EM_TRUE, nullptr);
        emscripten_set_mousemove_callback(on, nullptr, EM_TRUE, nullptr);
        emscripten_set_mouseup_callback(on, nullptr, EM_TRUE, nullptr);
    }
    emscripten_set_wheel_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchstart_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
}

// Called for each mouse and touch event, since the canvas can move or change size between them.
void WebInput::ReadGeometry() {
    const CanvasGeometry g = ReadCanvasGeometry();
    // A canvas 1600 pixels wide shown at 800 CSS pixels gives a scale of 2. With no CSS size the
    // scale is 1, which avoids dividing by zero.
    cssScale_ = {g.cssWidth > 0.0 ? static_cast<float>(g.width / g.cssWidth) : 1.0f,
                 g.cssHeight > 0.0 ? static_cast<float>(g.height / g.cssHeight) : 1.0f};
    canvasHeight_ = static_cast<float>(g.height);
    canvasOrigin_ = {g.left, g.top};
}

// Takes CSS pixels from the canvas's top-left corner. With a scale of 2 and a height of 1200,
// (100, 50) becomes (200, 1100).
Vec2 WebInput::FromCss(double x, double y) const {
    return {static_cast<float>(x) * cssScale_.x, canvasHeight_ - static_cast<float>(y) * cssScale_.y};
}

// ------------------------------------------------------------ keyboard

bool WebInput::OnKey(int type, const EmscriptenKeyboardEvent& event) {
    const bool pressed = type == EMSCRIPTEN_EVENT_KEYDOWN;
    // Comes before the checks below, so a key the game does not know still counts as a gesture.
    if (pressed && gesture_) gesture_();
    const std::string_view control = WebKeyControlName(event.code);
    // Keys the game does not know (reload, the browser's own shortcuts) are
    // left to the browser.
    if (control.empty() || event.ctrlKey || event.metaKey) return false;
    // Auto-repeats are not fed, so a held key is one press, but they still reach the return below
    // and are kept from the browser.
    if (!event.repeat) feed_.Key(control, pressed);
    // Held, so the arrows and space do not scroll the page; the function keys
    // still reload, go full screen and open the browser's tools.
    const bool functionKey = control.size() > 1 && control[0] == 'f' && control[1] >= '0' && control[1] <= '9';
    // A name such as f5 passes the test above; the letter f alone is too short for it and is held
    // like the other keys.
    return !functionKey;
}

// ------------------------------------------------------------ mouse

bool WebInput::OnMouse(int type, const EmscriptenMouseEvent& event) {
    ReadGeometry();
    // Moves and ups come from the whole window; place them on the canvas.
    const Vec2 position = FromCss(static_cast<double>(event.clientX) - canvasOrigin_.x,
                                  static_cast<double>(event.clientY) - canvasOrigin_.y);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        // Movement is a difference, so it is scaled and flipped but needs neither the origin nor
        // the height: 10 CSS pixels down at a scale of 2 is (0, -20).
        feed_.MouseMoved(position, Vec2{static_cast<float>(event.movementX) * cssScale_.x,
                                        -static_cast<float>(event.movementY) * cssScale_.y});
        return false;
    }
    const std::optional<PointerButton> button = MouseButtonOf(event.button);
    if (!button) return false;
    const bool pressed = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    if (pressed && gesture_) gesture_();
    feed_.MouseButton(*button, pressed, position);
    // Only the press, which comes from the canvas, is claimed; a release may have happened
    // anywhere in the window.
    return pressed;
}

bool WebInput::OnWheel(const EmscriptenWheelEvent& event) {
    // The page's deltas grow downwards and rightwards; scroll up is positive here.
    const float lines = event.deltaMode == DOM_DELTA_PIXEL ? 1.0f / 100.0f : 1.0f;
    // Pixel deltas count 100 to a step, so 120 down gives -1.2; deltas in other modes pass
    // unscaled, so 3 lines down give -3.
    feed_.MouseScrolled(Vec2{static_cast<float>(event.deltaX) * lines, -static_cast<float>(event.deltaY) * lines});
    return true;
}

// ------------------------------------------------------------ touch

bool WebInput::OnTouch(int type, const EmscriptenTouchEvent& event) {
    ReadGeometry();
    // Runs once per touchstart event, however many fingers landed in it.
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART && gesture_) gesture_();
    for (int i = 0; i < event.numTouches; ++i) {
        const EmscriptenTouchPoint& t = event.touches[i];
        // The event also lists fingers that did nothing. Without this check, a second finger
        // landing would send the first one down again.
        if (!t.isChanged) continue;
        // These coordinates are already relative to the canvas, so the origin is not subtracted as
        // it is for the mouse.
        const Vec2 position = FromCss(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
        // The browser keeps a finger's identifier from its landing to its lifting, which ties the
        // three calls below together.
        const DeviceFeed::FingerKey key{0, t.identifier};
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART:
                feed_.FingerDown(key, position);
                break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE:
                feed_.FingerMoved(key, position);
                break;
            // A cancelled touch ends like a lifted one, so no finger stays down.
            default:
                feed_.FingerUp(key, position);
                break;
        }
    }
    // Handled: no mouse copies of the touches, no scrolling or zooming.
    return EM_TRUE;
}

// ------------------------------------------------------------ focus

void WebInput::FocusLost() {
    // Once the window has lost focus, key releases go elsewhere, and a key held at that moment
    // would stay down.
    feed_.ReleaseAll();
    pads_.ReleaseAll();
}

}  // namespace engine
