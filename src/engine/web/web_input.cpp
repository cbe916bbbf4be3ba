#include "engine/web/web_input.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <string_view>

#include "engine/input/input_system.h"
#include "engine/ui/event_system.h"
#include "engine/web/web_key_names.h"

namespace engine {
namespace {

struct MouseButton {
    unsigned short dom;  // MouseEvent.button
    std::string_view control;
    PointerButton pointer;
};

constexpr MouseButton kMouseButtons[] = {
    {0, "leftButton", PointerButton::Left},
    {2, "rightButton", PointerButton::Right},
    {1, "middleButton", PointerButton::Middle},
};

const MouseButton* FindMouseButton(unsigned short button) {
    for (const MouseButton& b : kMouseButtons) {
        if (b.dom == button) return &b;
    }
    return nullptr;
}

// clang-format off
EM_JS(void, halfway_canvas_origin, (const char* selector, double* left, double* top), {
    const canvas = document.querySelector(UTF8ToString(selector));
    const rect = canvas ? canvas.getBoundingClientRect() : { left: 0, top: 0 };
    HEAPF64[left >> 3] = rect.left;
    HEAPF64[top >> 3] = rect.top;
});
// clang-format on

WebInput* Self(void* user) { return static_cast<WebInput*>(user); }

EM_BOOL KeyCallback(int type, const EmscriptenKeyboardEvent* e, void* user) { return Self(user)->OnKey(type, *e); }
EM_BOOL MouseCallback(int type, const EmscriptenMouseEvent* e, void* user) { return Self(user)->OnMouse(type, *e); }
EM_BOOL WheelCallback(int, const EmscriptenWheelEvent* e, void* user) { return Self(user)->OnWheel(*e); }
EM_BOOL TouchCallback(int type, const EmscriptenTouchEvent* e, void* user) { return Self(user)->OnTouch(type, *e); }
EM_BOOL BlurCallback(int, const EmscriptenFocusEvent*, void* user) {
    Self(user)->FocusLost();
    return EM_FALSE;
}

}  // namespace

WebInput::WebInput(InputSystem& input, EventSystem& events, std::string canvas, std::function<void()> gesture)
    : input_(input),
      events_(events),
      keyboard_(input.AddDevice(DeviceLayout::Keyboard, "Keyboard")),
      mouse_(input.AddDevice(DeviceLayout::Mouse, "Mouse")),
      touchscreen_(input.AddDevice(DeviceLayout::Touchscreen, "Touchscreen")),
      pads_(input),
      canvas_(std::move(canvas)),
      gesture_(std::move(gesture)) {
    const char* target = canvas_.c_str();
    // Keys on the window: the canvas need not have focus.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, KeyCallback);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, KeyCallback);
    emscripten_set_mousedown_callback(target, this, EM_TRUE, MouseCallback);
    // Moves and ups on the window, so a drag that leaves the canvas still ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, MouseCallback);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, MouseCallback);
    emscripten_set_wheel_callback(target, this, EM_TRUE, WheelCallback);
    emscripten_set_touchstart_callback(target, this, EM_TRUE, TouchCallback);
    emscripten_set_touchmove_callback(target, this, EM_TRUE, TouchCallback);
    emscripten_set_touchend_callback(target, this, EM_TRUE, TouchCallback);
    emscripten_set_touchcancel_callback(target, this, EM_TRUE, TouchCallback);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, BlurCallback);
}

WebInput::~WebInput() {
    const char* target = canvas_.c_str();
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
    InputSystem* input = input_.Get();
    if (!input) return;
    for (InputDevice* device : {touchscreen_.Get(), mouse_.Get(), keyboard_.Get()}) {
        if (device) input->RemoveDevice(*device);
    }
}

void WebInput::ReadGeometry() {
    double cssW = 0.0, cssH = 0.0;
    int w = 0, h = 0;
    emscripten_get_element_css_size(canvas_.c_str(), &cssW, &cssH);
    emscripten_get_canvas_element_size(canvas_.c_str(), &w, &h);
    cssScale_ = {cssW > 0.0 ? static_cast<float>(w / cssW) : 1.0f, cssH > 0.0 ? static_cast<float>(h / cssH) : 1.0f};
    canvasHeight_ = static_cast<float>(h);
    halfway_canvas_origin(canvas_.c_str(), &canvasOrigin_.x, &canvasOrigin_.y);
}

Vec2 WebInput::FromCss(double x, double y) const {
    return {static_cast<float>(x) * cssScale_.x, canvasHeight_ - static_cast<float>(y) * cssScale_.y};
}

// ------------------------------------------------------------ keyboard

bool WebInput::OnKey(int type, const EmscriptenKeyboardEvent& event) {
    const bool pressed = type == EMSCRIPTEN_EVENT_KEYDOWN;
    if (pressed && gesture_) gesture_();
    const std::string_view control = WebKeyControlName(event.code);
    InputSystem* input = input_.Get();
    InputDevice* keyboard = keyboard_.Get();
    // Keys the game does not know (reload, the browser's own shortcuts) are
    // left to the browser.
    if (control.empty() || !input || !keyboard) return false;
    if (event.ctrlKey || event.metaKey) return false;
    if (!event.repeat) input->SetButton(*keyboard, control, pressed);
    // Held, so the arrows and space do not scroll the page; the function keys
    // still reload, go full screen and open the browser's tools.
    const bool functionKey = control.size() > 1 && control[0] == 'f' && control[1] >= '0' && control[1] <= '9';
    return !functionKey;
}

// ------------------------------------------------------------ mouse

bool WebInput::OnMouse(int type, const EmscriptenMouseEvent& event) {
    InputSystem* input = input_.Get();
    InputDevice* mouse = mouse_.Get();
    if (!input || !mouse) return false;
    ReadGeometry();
    // Moves and ups come from the whole window; place them on the canvas.
    mousePosition_ = FromCss(static_cast<double>(event.clientX) - canvasOrigin_.x,
                             static_cast<double>(event.clientY) - canvasOrigin_.y);
    EventSystem* events = events_.Get();
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        input->QueueValue(*mouse, "position", mousePosition_);
        input->QueueValue(*mouse, "delta",
                          Vec2{static_cast<float>(event.movementX) * cssScale_.x,
                               -static_cast<float>(event.movementY) * cssScale_.y});
        if (events && mousePress_) events->QueuePointerMove(kMousePointerId, mousePosition_);
        return false;
    }
    const MouseButton* button = FindMouseButton(event.button);
    if (!button) return false;
    const bool pressed = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    if (pressed && gesture_) gesture_();
    input->QueueValue(*mouse, "position", mousePosition_);
    input->SetButton(*mouse, button->control, pressed);
    if (!events) return pressed;
    if (pressed && !mousePress_) {
        mousePress_ = button->pointer;
        events->QueuePointerDown(kMousePointerId, mousePosition_, button->pointer);
    } else if (!pressed && mousePress_ == button->pointer) {
        mousePress_.reset();
        events->QueuePointerUp(kMousePointerId, mousePosition_, button->pointer);
    }
    return pressed;
}

bool WebInput::OnWheel(const EmscriptenWheelEvent& event) {
    InputSystem* input = input_.Get();
    InputDevice* mouse = mouse_.Get();
    if (!input || !mouse) return false;
    // The page's deltas grow downwards and rightwards; scroll up is positive here.
    const float lines = event.deltaMode == DOM_DELTA_PIXEL ? 1.0f / 100.0f : 1.0f;
    input->QueueValue(*mouse, "scroll",
                      Vec2{static_cast<float>(event.deltaX) * lines, -static_cast<float>(event.deltaY) * lines});
    return true;
}

// ------------------------------------------------------------ touch

WebInput::Finger* WebInput::FindFinger(long identifier) {
    auto it =
        std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.identifier == identifier; });
    return it == fingers_.end() ? nullptr : &*it;
}

int WebInput::FreePointerId() const {
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.pointerId == id; })) ++id;
    return id;
}

bool WebInput::OnTouch(int type, const EmscriptenTouchEvent& event) {
    ReadGeometry();
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART && gesture_) gesture_();
    for (int i = 0; i < event.numTouches; ++i) {
        const EmscriptenTouchPoint& t = event.touches[i];
        if (!t.isChanged) continue;
        const Vec2 position = FromCss(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART:
                FingerDown(t.identifier, position);
                break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE:
                if (Finger* f = FindFinger(t.identifier)) FingerMove(*f, position);
                break;
            default:
                FingerUp(t.identifier, position);
                break;
        }
    }
    // Handled: no mouse copies of the touches, no scrolling or zooming.
    return EM_TRUE;
}

void WebInput::FingerDown(long identifier, Vec2 position) {
    Finger* finger = FindFinger(identifier);
    if (!finger) {
        fingers_.push_back({identifier, FreePointerId(), position});
        finger = &fingers_.back();
    }
    finger->position = position;
    // A repeated down (its end was lost) goes through: the event system ends the old press.
    if (EventSystem* events = events_.Get()) events->QueuePointerDown(finger->pointerId, position);

    if (primaryPointer_ && *primaryPointer_ != finger->pointerId) return;
    primaryPointer_ = finger->pointerId;
    InputSystem* input = input_.Get();
    InputDevice* touchscreen = touchscreen_.Get();
    if (!input || !touchscreen) return;
    input->QueueValue(*touchscreen, "position", position);
    input->SetButton(*touchscreen, "press", true);
}

void WebInput::FingerMove(Finger& finger, Vec2 position) {
    const Vec2 delta = position - finger.position;
    finger.position = position;
    if (EventSystem* events = events_.Get()) events->QueuePointerMove(finger.pointerId, position);
    InputSystem* input = input_.Get();
    InputDevice* touchscreen = touchscreen_.Get();
    if (primaryPointer_ != finger.pointerId || !input || !touchscreen) return;
    input->QueueValue(*touchscreen, "position", position);
    input->QueueValue(*touchscreen, "delta", delta);
}

void WebInput::FingerUp(long identifier, Vec2 position) {
    Finger* finger = FindFinger(identifier);
    if (!finger) return;
    const int pointerId = finger->pointerId;
    fingers_.erase(fingers_.begin() + (finger - fingers_.data()));
    if (EventSystem* events = events_.Get()) events->QueuePointerUp(pointerId, position);
    if (primaryPointer_ != pointerId) return;
    primaryPointer_.reset();
    InputSystem* input = input_.Get();
    InputDevice* touchscreen = touchscreen_.Get();
    if (!input || !touchscreen) return;
    input->QueueValue(*touchscreen, "position", position);
    input->SetButton(*touchscreen, "press", false);
}

// ------------------------------------------------------------ focus

void WebInput::FocusLost() {
    InputSystem* input = input_.Get();
    if (input) {
        // Whole keyboard: a press still in the queue is undone too.
        if (InputDevice* keyboard = keyboard_.Get()) {
            for (const auto& key : keyboard->Controls()) input->QueueValue(*key, Vec2{});
        }
        if (InputDevice* mouse = mouse_.Get()) {
            for (const MouseButton& b : kMouseButtons) input->SetButton(*mouse, b.control, false);
        }
        if (InputDevice* touchscreen = touchscreen_.Get()) input->SetButton(*touchscreen, "press", false);
    }
    pads_.ReleaseAll();
    // Ups rather than EventSystem::CancelPointer: a down still in its queue
    // would escape a cancel.
    EventSystem* events = events_.Get();
    if (events && mousePress_) events->QueuePointerUp(kMousePointerId, mousePosition_, *mousePress_);
    if (events) {
        for (const Finger& f : fingers_) events->QueuePointerUp(f.pointerId, f.position);
    }
    mousePress_.reset();
    fingers_.clear();
    primaryPointer_.reset();
}

}  // namespace engine
