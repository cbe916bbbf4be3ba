/*
 * Parses control paths and filters and compares them with live controls. Parsing checks only the
 * form of the text, so whether a layout or control exists comes out later, when the parsed names
 * are compared with a control and its device. Those comparisons ignore case.
 */
#include "engine/input/control_path.h"

#include <algorithm>
#include <cctype>

#include "engine/input/input_control.h"
#include "engine/input/input_device.h"

namespace engine {

namespace {

// The cast matters because isalnum is undefined for negative char values.
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

bool IsName(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), IsNameChar); }

// Segments of letters and digits joined by single slashes.
bool IsControlName(std::string_view s) {
    if (s.empty()) return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = s.find('/', start);
        // An empty segment fails here, so "dpad//up", "/up" and "dpad/" are all rejected; for the
        // last, start equals the size and substr gives an empty view.
        if (!IsName(s.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start))) {
            return false;
        }
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

}  // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The sizes must be compared first, since std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::optional<ControlPath> ParseControlPath(std::string_view path) {
    if (path.size() < 4 || path.front() != '<') return std::nullopt;
    const std::size_t close = path.find('>');
    if (close == std::string_view::npos || close + 1 >= path.size() || path[close + 1] != '/') return std::nullopt;
    // For "<Gamepad>/dpad/up" close is 8, so the layout is the 7 characters from 1 and the control
    // starts at 10.
    const std::string_view layout = path.substr(1, close - 1);
    const std::string_view control = path.substr(close + 2);
    if (!IsName(layout) || !IsControlName(control)) return std::nullopt;
    return ControlPath{std::string(layout), std::string(control)};
}

bool PathMatches(const ControlPath& path, const InputControl& control) {
    return EqualsIgnoreCase(path.control, control.Name()) &&
           EqualsIgnoreCase(path.layout, control.Device().LayoutName());
}

bool SamePath(std::string_view a, std::string_view b) {
    const auto pa = ParseControlPath(a);
    const auto pb = ParseControlPath(b);
    if (pa && pb) return EqualsIgnoreCase(pa->layout, pb->layout) && EqualsIgnoreCase(pa->control, pb->control);
    // A well-formed path never equals a malformed one here, while two empty paths do match.
    return a == b;
}

std::optional<ControlFilter> ControlFilter::Parse(std::string_view text) {
    if (IsName(text)) return ControlFilter{std::string(text), {}};
    // The size test keeps out "<>" and makes the substr length at least 1.
    if (text.size() > 2 && text.front() == '<' && text.back() == '>' && IsName(text.substr(1, text.size() - 2))) {
        return ControlFilter{std::string(text.substr(1, text.size() - 2)), {}};
    }
    if (auto path = ParseControlPath(text)) return ControlFilter{std::move(path->layout), std::move(path->control)};
    return std::nullopt;
}

bool ControlFilter::Matches(const InputControl& c) const {
    if (!EqualsIgnoreCase(layout, c.Device().LayoutName())) return false;
    return control.empty() || EqualsIgnoreCase(control, c.Name());
}

}  // namespace engine
