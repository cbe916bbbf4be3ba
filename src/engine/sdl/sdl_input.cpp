#include "engine/sdl/sdl_input.h"

#include <algorithm>
#include <string_view>

#include "engine/input/input_system.h"
#include "engine/sdl/sdl_key_names.h"
#include "engine/ui/event_system.h"

namespace engine {
namespace {

struct MouseButton {
    Uint8 sdl;
    std::string_view control;
    PointerButton pointer;
};

constexpr MouseButton kMouseButtons[] = {
    {SDL_BUTTON_LEFT, "leftButton", PointerButton::Left},
    {SDL_BUTTON_RIGHT, "rightButton", PointerButton::Right},
    {SDL_BUTTON_MIDDLE, "middleButton", PointerButton::Middle},
};

const MouseButton* FindMouseButton(Uint8 button) {
    for (const MouseButton& b : kMouseButtons) {
        if (b.sdl == button) return &b;
    }
    return nullptr;
}

}  // namespace

SdlInput::SdlInput(InputSystem& input, EventSystem& events)
    : input_(input),
      events_(events),
      keyboard_(input.AddDevice(DeviceLayout::Keyboard, "Keyboard")),
      mouse_(input.AddDevice(DeviceLayout::Mouse, "Mouse")),
      touchscreen_(input.AddDevice(DeviceLayout::Touchscreen, "Touchscreen")),
      pads_(input) {}

SdlInput::~SdlInput() {
    InputSystem* input = input_.Get();
    if (!input) return;
    for (InputDevice* device : {touchscreen_.Get(), mouse_.Get(), keyboard_.Get()}) {
        if (device) input->RemoveDevice(*device);
    }
}

void SdlInput::SetScreenGeometry(int windowW, int windowH, int drawableW, int drawableH) {
    drawableSize_ = {static_cast<float>(drawableW), static_cast<float>(drawableH)};
    pointScale_ = {windowW > 0 ? drawableSize_.x / static_cast<float>(windowW) : 1.0f,
                   windowH > 0 ? drawableSize_.y / static_cast<float>(windowH) : 1.0f};
}

void SdlInput::OpenConnectedPads() { pads_.OpenConnected(); }

bool SdlInput::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return OnKey(event.key);
        case SDL_MOUSEMOTION:
            return OnMouseMotion(event.motion);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return OnMouseButton(event.button);
        case SDL_MOUSEWHEEL:
            return OnMouseWheel(event.wheel);
        case SDL_FINGERDOWN:
            return OnFingerDown(event.tfinger);
        case SDL_FINGERMOTION:
            return OnFingerMotion(event.tfinger);
        case SDL_FINGERUP:
            return OnFingerUp(event.tfinger);
        case SDL_WINDOWEVENT:
            if (event.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return false;
            FocusLost();
            return true;
        default:
            return pads_.HandleEvent(event);
    }
}

// ------------------------------------------------------------ keyboard

bool SdlInput::OnKey(const SDL_KeyboardEvent& event) {
    InputSystem* input = input_.Get();
    InputDevice* keyboard = keyboard_.Get();
    if (!input || !keyboard || event.repeat) return false;
    const std::string_view control = KeyControlName(event.keysym.scancode);
    if (control.empty()) return false;
    input->SetButton(*keyboard, control, event.state == SDL_PRESSED);
    return true;
}

// ------------------------------------------------------------ mouse

Vec2 SdlInput::FromWindowPoints(float x, float y) const {
    return {x * pointScale_.x, drawableSize_.y - y * pointScale_.y};
}

bool SdlInput::OnMouseMotion(const SDL_MouseMotionEvent& event) {
    InputSystem* input = input_.Get();
    InputDevice* mouse = mouse_.Get();
    // Touches arrive on their own; SDL's mouse copies of them would count twice.
    if (!input || !mouse || event.which == SDL_TOUCH_MOUSEID) return false;
    mousePosition_ = FromWindowPoints(static_cast<float>(event.x), static_cast<float>(event.y));
    input->QueueValue(*mouse, "position", mousePosition_);
    input->QueueValue(
        *mouse, "delta",
        Vec2{static_cast<float>(event.xrel) * pointScale_.x, -static_cast<float>(event.yrel) * pointScale_.y});
    if (EventSystem* events = events_.Get(); events && mousePress_) {
        events->QueuePointerMove(kMousePointerId, mousePosition_);
    }
    return true;
}

bool SdlInput::OnMouseButton(const SDL_MouseButtonEvent& event) {
    InputSystem* input = input_.Get();
    InputDevice* mouse = mouse_.Get();
    const MouseButton* button = FindMouseButton(event.button);
    if (!input || !mouse || !button || event.which == SDL_TOUCH_MOUSEID) return false;
    const bool pressed = event.state == SDL_PRESSED;
    mousePosition_ = FromWindowPoints(static_cast<float>(event.x), static_cast<float>(event.y));
    input->QueueValue(*mouse, "position", mousePosition_);
    input->SetButton(*mouse, button->control, pressed);

    EventSystem* events = events_.Get();
    if (!events) return true;
    if (pressed && !mousePress_) {
        mousePress_ = button->pointer;
        events->QueuePointerDown(kMousePointerId, mousePosition_, button->pointer);
    } else if (!pressed && mousePress_ == button->pointer) {
        mousePress_.reset();
        events->QueuePointerUp(kMousePointerId, mousePosition_, button->pointer);
    }
    return true;
}

bool SdlInput::OnMouseWheel(const SDL_MouseWheelEvent& event) {
    InputSystem* input = input_.Get();
    InputDevice* mouse = mouse_.Get();
    if (!input || !mouse || event.which == SDL_TOUCH_MOUSEID) return false;
    // Up and right are positive, as SDL reports them unless the system flips them.
    const float sign = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    input->QueueValue(*mouse, "scroll", Vec2{event.preciseX * sign, event.preciseY * sign});
    return true;
}

// ------------------------------------------------------------ touch

Vec2 SdlInput::FromWindowFraction(float x, float y) const {
    return {x * drawableSize_.x, drawableSize_.y - y * drawableSize_.y};
}

SdlInput::Finger* SdlInput::FindFinger(SDL_TouchID touch, SDL_FingerID finger) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(),
                           [&](const Finger& f) { return f.touch == touch && f.finger == finger; });
    return it == fingers_.end() ? nullptr : &*it;
}

int SdlInput::FreePointerId() const {
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.pointerId == id; })) ++id;
    return id;
}

bool SdlInput::OnFingerDown(const SDL_TouchFingerEvent& event) {
    // The mouse arrives on its own; SDL's touch copies of it would count twice.
    if (event.touchId == SDL_MOUSE_TOUCHID) return false;
    const Vec2 position = FromWindowFraction(event.x, event.y);
    Finger* finger = FindFinger(event.touchId, event.fingerId);
    if (!finger) {
        fingers_.push_back({event.touchId, event.fingerId, FreePointerId(), position});
        finger = &fingers_.back();
    }
    finger->position = position;
    // A repeated down (its up was lost) goes through: the event system ends the old press.
    if (EventSystem* events = events_.Get()) events->QueuePointerDown(finger->pointerId, position);

    if (primaryPointer_ && *primaryPointer_ != finger->pointerId) return true;
    primaryPointer_ = finger->pointerId;
    InputSystem* input = input_.Get();
    InputDevice* touchscreen = touchscreen_.Get();
    if (!input || !touchscreen) return true;
    input->QueueValue(*touchscreen, "position", position);
    input->SetButton(*touchscreen, "press", true);
    return true;
}

bool SdlInput::OnFingerMotion(const SDL_TouchFingerEvent& event) {
    Finger* finger = FindFinger(event.touchId, event.fingerId);
    if (!finger) return false;
    finger->position = FromWindowFraction(event.x, event.y);
    if (EventSystem* events = events_.Get()) events->QueuePointerMove(finger->pointerId, finger->position);

    InputSystem* input = input_.Get();
    InputDevice* touchscreen = touchscreen_.Get();
    if (primaryPointer_ != finger->pointerId || !input || !touchscreen) return true;
    input->QueueValue(*touchscreen, "position", finger->position);
    input->QueueValue(*touchscreen, "delta", Vec2{event.dx * drawableSize_.x, -event.dy * drawableSize_.y});
    return true;
}

bool SdlInput::OnFingerUp(const SDL_TouchFingerEvent& event) {
    Finger* finger = FindFinger(event.touchId, event.fingerId);
    if (!finger) return false;
    const Vec2 position = FromWindowFraction(event.x, event.y);
    const int pointerId = finger->pointerId;
    fingers_.erase(fingers_.begin() + (finger - fingers_.data()));
    if (EventSystem* events = events_.Get()) events->QueuePointerUp(pointerId, position);

    InputSystem* input = input_.Get();
    InputDevice* touchscreen = touchscreen_.Get();
    if (primaryPointer_ != pointerId) return true;
    primaryPointer_.reset();
    if (!input || !touchscreen) return true;
    input->QueueValue(*touchscreen, "position", position);
    input->SetButton(*touchscreen, "press", false);
    return true;
}

// ------------------------------------------------------------ focus

void SdlInput::FocusLost() {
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
