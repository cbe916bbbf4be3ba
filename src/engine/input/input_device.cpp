/*
 * Builds a device's whole set of controls in the constructor, from its layout alone, and finds
 * them by name afterwards. Add and AddStick append to one list that does not change once
 * construction ends. A control's address and its index in that list therefore hold for the
 * device's lifetime, and queued changes rely on the index.
 */
#include "engine/input/input_device.h"

#include <array>
#include <utility>

#include "engine/input/control_path.h"

namespace engine {

namespace {

// Indexed by the enum's value, and ParseLayout casts an index back to the enum, so the order must
// match DeviceLayout.
constexpr std::array<std::string_view, 4> kLayoutNames = {"Keyboard", "Mouse", "Gamepad", "Touchscreen"};

// Paths find keys by these names, ignoring case; after a rename, bindings that use the old name
// resolve to nothing.
constexpr std::string_view kNamedKeys[] = {
    "space",       "enter",       "escape",     "tab",         "backspace",    "leftArrow",   "rightArrow",
    "upArrow",     "downArrow",   "leftShift",  "rightShift",  "leftCtrl",     "rightCtrl",   "leftAlt",
    "rightAlt",    "delete",      "insert",     "home",        "end",          "pageUp",      "pageDown",
    "capsLock",    "minus",       "equals",     "comma",       "period",       "slash",       "backslash",
    "semicolon",   "quote",       "backquote",  "leftBracket", "rightBracket", "numpadEnter", "numpadPlus",
    "numpadMinus", "printScreen", "scrollLock", "pause",       "contextMenu"};

constexpr std::string_view kPadButtons[] = {"buttonSouth", "buttonEast",   "buttonWest",     "buttonNorth",
                                            "start",       "select",       "leftShoulder",   "rightShoulder",
                                            "leftTrigger", "rightTrigger", "leftStickPress", "rightStickPress"};

}  // namespace

std::string_view LayoutName(DeviceLayout layout) { return kLayoutNames[static_cast<std::size_t>(layout)]; }

std::optional<DeviceLayout> ParseLayout(std::string_view name) {
    for (std::size_t i = 0; i < kLayoutNames.size(); ++i) {
        if (EqualsIgnoreCase(kLayoutNames[i], name)) return static_cast<DeviceLayout>(i);
    }
    return std::nullopt;
}

InputDevice::InputDevice(DeviceLayout layout, int id, std::string displayName, bool isVirtual)
    : layout_(layout), id_(id), displayName_(std::move(displayName)), virtual_(isVirtual) {
    switch (layout) {
        case DeviceLayout::Keyboard:
            // Counting from 'a' to 'z' relies on the letters being contiguous, as they are in
            // ASCII.
            for (char c = 'a'; c <= 'z'; ++c) Add(std::string(1, c), ControlType::Button);
            for (char c = '0'; c <= '9'; ++c) Add(std::string(1, c), ControlType::Button);
            for (std::string_view key : kNamedKeys) Add(std::string(key), ControlType::Button);
            for (int f = 1; f <= 12; ++f) {
                std::string key = std::to_string(f);
                key.insert(key.begin(), 'f');  // "f" + ... trips a false -Wrestrict in GCC 12 at -O2
                Add(std::move(key), ControlType::Button);
            }
            break;
        case DeviceLayout::Mouse:
            Add("position", ControlType::Vec2);
            // The flag also makes several queued values in one frame add up. Position lacks it, so
            // it keeps its last value and a later one replaces it.
            Add("delta", ControlType::Vec2).resetsEachFrame_ = true;
            Add("leftButton", ControlType::Button);
            Add("rightButton", ControlType::Button);
            Add("middleButton", ControlType::Button);
            Add("scroll", ControlType::Vec2).resetsEachFrame_ = true;
            break;
        case DeviceLayout::Gamepad:
            // Each call adds seven controls: the stick itself, then its six parts.
            AddStick("leftStick");
            AddStick("rightStick");
            AddStick("dpad");
            for (std::string_view button : kPadButtons) Add(std::string(button), ControlType::Button);
            break;
        case DeviceLayout::Touchscreen:
            Add("position", ControlType::Vec2);
            Add("delta", ControlType::Vec2).resetsEachFrame_ = true;
            Add("press", ControlType::Button);
            break;
    }
}

InputDevice::~InputDevice() = default;

// Scans in order and returns the first match. The device keeps ownership of the control.
InputControl* InputDevice::FindControl(std::string_view name) const {
    for (const auto& c : controls_) {
        if (EqualsIgnoreCase(c->Name(), name)) return c.get();
    }
    return nullptr;
}

// Each control has its own allocation, so the returned reference stays valid when the vector
// grows. AddStick depends on that while it appends parts.
InputControl& InputDevice::Add(std::string name, ControlType type) {
    controls_.push_back(std::make_unique<InputControl>(*this, std::move(name), type));
    return *controls_.back();
}

void InputDevice::AddStick(std::string name) {
    InputControl& whole = Add(name, ControlType::Vec2);
    struct PartShape {
        std::string_view suffix;
        Vec2 axis;
        bool half;
    };
    // Left and down use negative axes so that a push their way reads positive. With the stick at
    // (-0.7, 0), x reads -0.7, left reads 0.7 and right reads 0.
    static constexpr std::array<PartShape, 6> kParts = {{{"/x", {1, 0}, false},
                                                         {"/y", {0, 1}, false},
                                                         {"/up", {0, 1}, true},
                                                         {"/down", {0, -1}, true},
                                                         {"/left", {-1, 0}, true},
                                                         {"/right", {1, 0}, true}}};
    for (const PartShape& p : kParts) {
        // The part's constructor registers it with the whole, which holds a plain pointer;
        // ownership stays in controls_. Half parts are buttons, so their writes are clamped to
        // 0..1.
        controls_.push_back(std::make_unique<InputControl>(*this, name + std::string(p.suffix),
                                                           p.half ? ControlType::Button : ControlType::Axis, whole,
                                                           p.axis, p.half));
    }
}

}  // namespace engine
