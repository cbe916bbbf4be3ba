/*
 * Routes SDL events to two receivers: keyboard, mouse and touch go to the DeviceFeed, and whatever
 * the switch does not name goes to the gamepads. Mouse and finger positions are first converted to
 * bottom-left-origin drawable pixels, using the sizes last stored by SetScreenGeometry. Mouse
 * events arrive in window points and need a scale, while touches arrive as window fractions and
 * need only the drawable size.
 */
#include "engine/sdl/sdl_input.h"

#include "engine/sdl/sdl_key_names.h"

namespace engine {
namespace {

// Other buttons, such as the side buttons, give no value, and OnMouseButton ignores them.
std::optional<PointerButton> MouseButtonOf(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return PointerButton::Left;
        case SDL_BUTTON_RIGHT:
            return PointerButton::Right;
        case SDL_BUTTON_MIDDLE:
            return PointerButton::Middle;
        default:
            return std::nullopt;
    }
}

// Finger ids are told apart per touch device, so the key needs both parts.
DeviceFeed::FingerKey KeyOf(const SDL_TouchFingerEvent& event) { return {event.touchId, event.fingerId}; }

}  // namespace

SdlInput::SdlInput(InputSystem& input, EventSystem& events) : feed_(input, events), pads_(input) {}

// A 1200x800 window with a 2400x1600 drawable gives a scale of (2, 2). A zero window size falls
// back to 1 rather than dividing by zero.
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

bool SdlInput::OnKey(const SDL_KeyboardEvent& event) {
    // Auto-repeat sends more key-down events for a key that is already held; only real changes are
    // passed on.
    if (event.repeat) return false;
    const std::string_view control = KeyControlName(event.keysym.scancode);
    if (control.empty()) return false;
    feed_.Key(control, event.state == SDL_PRESSED);
    return true;
}

// With a 1600 pixel high drawable and a scale of 2, window point (100, 100) becomes (200, 1600 -
// 200) = (200, 1400).
Vec2 SdlInput::FromWindowPoints(float x, float y) const {
    return {x * pointScale_.x, drawableSize_.y - y * pointScale_.y};
}

bool SdlInput::OnMouseMotion(const SDL_MouseMotionEvent& event) {
    // Touches arrive on their own; SDL's mouse copies of them would count twice.
    if (event.which == SDL_TOUCH_MOUSEID) return false;
    // The movement is a difference, so it is scaled and its y negated, but it is not offset by the
    // drawable height as the position is.
    feed_.MouseMoved(
        FromWindowPoints(static_cast<float>(event.x), static_cast<float>(event.y)),
        Vec2{static_cast<float>(event.xrel) * pointScale_.x, -static_cast<float>(event.yrel) * pointScale_.y});
    return true;
}

bool SdlInput::OnMouseButton(const SDL_MouseButtonEvent& event) {
    const std::optional<PointerButton> button = MouseButtonOf(event.button);
    if (!button || event.which == SDL_TOUCH_MOUSEID) return false;
    feed_.MouseButton(*button, event.state == SDL_PRESSED,
                      FromWindowPoints(static_cast<float>(event.x), static_cast<float>(event.y)));
    return true;
}

bool SdlInput::OnMouseWheel(const SDL_MouseWheelEvent& event) {
    if (event.which == SDL_TOUCH_MOUSEID) return false;
    // Up and right are positive, as SDL reports them unless the system flips them.
    const float sign = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    feed_.MouseScrolled(Vec2{event.preciseX * sign, event.preciseY * sign});
    return true;
}

// Fraction (0.25, 0.25) of a 2400x1600 drawable becomes (600, 1600 - 400) = (600, 1200).
Vec2 SdlInput::FromWindowFraction(float x, float y) const {
    return {x * drawableSize_.x, drawableSize_.y - y * drawableSize_.y};
}

bool SdlInput::OnFingerDown(const SDL_TouchFingerEvent& event) {
    // The mouse arrives on its own; SDL's touch copies of it would count twice.
    if (event.touchId == SDL_MOUSE_TOUCHID) return false;
    feed_.FingerDown(KeyOf(event), FromWindowFraction(event.x, event.y));
    return true;
}

bool SdlInput::OnFingerMotion(const SDL_TouchFingerEvent& event) {
    // The feed decides whether the motion counted, and its answer is passed back; the delta is
    // again a fraction, flipped but not offset.
    return feed_.FingerMoved(KeyOf(event), FromWindowFraction(event.x, event.y),
                             Vec2{event.dx * drawableSize_.x, -event.dy * drawableSize_.y});
}

bool SdlInput::OnFingerUp(const SDL_TouchFingerEvent& event) {
    return feed_.FingerUp(KeyOf(event), FromWindowFraction(event.x, event.y));
}

// Both calls are needed, because the pads keep their own stick and d-pad state outside the feed.
void SdlInput::FocusLost() {
    feed_.ReleaseAll();
    pads_.ReleaseAll();
}

}  // namespace engine
