/*
 * Turns this frame's key and pad presses into calls on the selected widget. Update looks for a
 * live selection, then for cancel, submit and a direction, in that order, and acts on the first it
 * finds, so a frame does one of them at most. Losing the selection, cancelling or submitting also
 * forgets the held direction: a control still down then moves nothing until it is pressed afresh.
 */
#include "engine/ui/ui_navigator.h"

#include <array>
#include <string_view>

#include "engine/input/input_system.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"

namespace engine {
namespace {

using Paths = std::array<std::string_view, 3>;

// Indexed by UiNavigator::Direction.
constexpr std::array<Paths, 4> kDirectionPaths = {{
    {"<Keyboard>/upArrow", "<Gamepad>/dpad/up", "<Gamepad>/leftStick/up"},
    {"<Keyboard>/downArrow", "<Gamepad>/dpad/down", "<Gamepad>/leftStick/down"},
    {"<Keyboard>/leftArrow", "<Gamepad>/dpad/left", "<Gamepad>/leftStick/left"},
    {"<Keyboard>/rightArrow", "<Gamepad>/dpad/right", "<Gamepad>/leftStick/right"},
}};
// In the order of Direction, like the paths above, with y pointing up.
constexpr std::array<Vec2, 4> kDirectionVectors = {{{0, 1}, {0, -1}, {-1, 0}, {1, 0}}};

constexpr std::array<std::string_view, 4> kSubmitPaths = {"<Keyboard>/enter", "<Keyboard>/space",
                                                          "<Keyboard>/numpadEnter", "<Gamepad>/buttonSouth"};
constexpr std::array<std::string_view, 2> kCancelPaths = {"<Keyboard>/escape", "<Gamepad>/buttonEast"};

template <std::size_t N>
bool AnyPressedThisFrame(const InputSystem& input, const std::array<std::string_view, N>& paths) {
    for (std::string_view path : paths) {
        if (input.WasPressedThisFrame(path)) return true;
    }
    return false;
}

}  // namespace

Selectable* UiNavigator::LiveSelection() const {
    SceneObject* selected = GetScene().Events().Selected();
    if (!selected || !selected->ActiveInHierarchy()) return nullptr;
    Selectable* selectable = selected->GetComponent<Selectable>();
    return selectable && selectable->IsActiveAndEnabled() ? selectable : nullptr;
}

UiNavigator::Direction UiNavigator::NewlyPressed() const {
    const InputSystem& input = GetScene().Input();
    // When two directions start in the same frame, the earlier in the enum wins: Up and Right
    // together give Up.
    for (int d = 0; d < Count; ++d) {
        if (AnyPressedThisFrame(input, kDirectionPaths[d])) return static_cast<Direction>(d);
    }
    return None;
}

bool UiNavigator::IsHeld(Direction direction) const {
    const InputSystem& input = GetScene().Input();
    for (std::string_view path : kDirectionPaths[direction]) {
        if (input.IsPressed(path)) return true;
    }
    return false;
}

UiNavigator::Direction UiNavigator::StepThisFrame() {
    const double now = Time().Now();
    if (const Direction pressed = NewlyPressed(); pressed != None) {
        held_ = pressed;
        nextRepeat_ = now + repeatDelay;
        return pressed;
    }
    // Letting go of the remembered direction ends the repeating, even if another is still down:
    // that one had its step when it was pressed.
    if (held_ == None || !IsHeld(held_)) {
        held_ = None;
        return None;
    }
    if (now < nextRepeat_) return None;
    // One step a frame at most, however long the frame was.
    nextRepeat_ += repeatInterval;
    // Counting from the due time keeps the pace even: with the default delays, a press at 10.0
    // repeats at 10.4, and a frame at 10.41 sets the next for 10.52. After a long frame ending at
    // 11.0 that is already past, so the next is 11.12 and missed steps are dropped.
    if (nextRepeat_ <= now) nextRepeat_ = now + repeatInterval;
    return held_;
}

void UiNavigator::Update() {
    Selectable* selected = LiveSelection();
    if (!selected) {
        held_ = None;
        return;
    }
    const InputSystem& input = GetScene().Input();
    if (AnyPressedThisFrame(input, kCancelPaths)) {
        // Cleared before the callback, which may destroy this navigator.
        held_ = None;
        if (cancel) cancel();
        return;  // the menu may be gone
    }
    if (AnyPressedThisFrame(input, kSubmitPaths)) {
        held_ = None;
        if (selected->IsNavigable()) selected->OnSubmit();
        return;
    }
    if (const Direction step = StepThisFrame(); step != None) selected->OnMove(kDirectionVectors[step]);
}

}  // namespace engine
