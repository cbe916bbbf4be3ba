#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class InputControl;

// Names and paths compare without regard to case, as players type them.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// "<Layout>/control", e.g. "<Gamepad>/leftStick" or "<Gamepad>/dpad/up". A path
// names that control on every device of the layout.
struct ControlPath {
    std::string layout;   // without the angle brackets
    std::string control;  // may have parts: "dpad/up"

    std::string ToString() const { return "<" + layout + ">/" + control; }
};

// Nothing for an empty or malformed path; an unknown layout or control still
// parses and simply matches nothing.
std::optional<ControlPath> ParseControlPath(std::string_view path);

bool PathMatches(const ControlPath& path, const InputControl& control);

// Two paths naming the same control, however they are cased; malformed ones
// compare as text.
bool SamePath(std::string_view a, std::string_view b);

// What rebinding excludes: a whole layout ("Mouse" or "<Mouse>") or one
// control path.
struct ControlFilter {
    std::string layout;
    std::string control;  // empty: every control of the layout

    static std::optional<ControlFilter> Parse(std::string_view text);
    bool Matches(const InputControl& control) const;
};

}  // namespace engine
