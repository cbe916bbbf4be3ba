/*
 * Turns a binding path into text for a player: the path is parsed into layout and control, each
 * part of the control is split into capitalised words, and the device name follows in brackets
 * unless the style omits it.
 */
#include "engine/input/control_names.h"

#include <cctype>

#include "engine/input/control_path.h"
#include "engine/input/input_device.h"

namespace engine {

namespace {

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
bool IsUpper(char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; }

// "leftArrow" -> "Left Arrow", "f1" -> "F1", "dpad" -> "D-Pad".
std::string Words(std::string_view segment) {
    if (EqualsIgnoreCase(segment, "dpad")) return "D-Pad";
    std::string out;
    for (std::size_t i = 0; i < segment.size(); ++i) {
        const char c = segment[i];
        if (i > 0 && IsUpper(c)) out += ' ';
        // Testing i first keeps back() off an empty string. In "leftArrow" the A gets a space
        // before it; in "f1" the digit adds none.
        out += (i == 0 || out.back() == ' ') ? Upper(c) : c;
    }
    return out;
}

}  // namespace

std::string ReadableControlName(std::string_view path, NameStyle style) {
    if (path.empty()) return {};
    const auto parsed = ParseControlPath(path);
    if (!parsed) return std::string(path);

    std::string name;
    std::string_view rest = parsed->control;
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        if (!name.empty()) name += ' ';
        name += Words(rest.substr(0, slash));
        // Without the npos case, slash + 1 would wrap to 0 and the loop would never end.
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    if (style == NameStyle::OmitDevice) return name;
    const auto layout = ParseLayout(parsed->layout);
    name += " [";
    // A layout that isn't recognised is shown as the path spells it.
    name += layout ? LayoutName(*layout) : std::string_view(parsed->layout);
    name += "]";
    return name;
}

}  // namespace engine
