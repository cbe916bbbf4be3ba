/*
 * Translates a browser key code into a control name, trying the patterned codes first and then a
 * table of exact matches. Letters and digits are cut as one-character slices from constant
 * strings, function keys come from a small array, and the rest are searched for in the table.
 * Nothing is allocated: each name returned views constant data, so it outlives the code passed in.
 * A code that matches nowhere gives an empty view.
 */
#include "engine/web/web_key_names.h"

#include <algorithm>
#include <array>
#include <string>

namespace engine {
namespace {

struct NamedKey {
    std::string_view code;
    std::string_view name;
};

// Codes must match whole and in case. Two codes may share a name, as both backslash keys do, but a
// repeated code would only ever yield its first row.
constexpr NamedKey kNamedKeys[] = {
    {"Space", "space"},
    {"Enter", "enter"},
    {"Escape", "escape"},
    {"Tab", "tab"},
    {"Backspace", "backspace"},
    {"ArrowLeft", "leftArrow"},
    {"ArrowRight", "rightArrow"},
    {"ArrowUp", "upArrow"},
    {"ArrowDown", "downArrow"},
    {"ShiftLeft", "leftShift"},
    {"ShiftRight", "rightShift"},
    {"ControlLeft", "leftCtrl"},
    {"ControlRight", "rightCtrl"},
    {"AltLeft", "leftAlt"},
    {"AltRight", "rightAlt"},
    {"Delete", "delete"},
    {"Insert", "insert"},
    {"Home", "home"},
    {"End", "end"},
    {"PageUp", "pageUp"},
    {"PageDown", "pageDown"},
    {"CapsLock", "capsLock"},
    {"Minus", "minus"},
    {"Equal", "equals"},
    {"Comma", "comma"},
    {"Period", "period"},
    {"Slash", "slash"},
    {"Backslash", "backslash"},
    {"IntlBackslash", "backslash"},
    {"Semicolon", "semicolon"},
    {"Quote", "quote"},
    {"Backquote", "backquote"},
    {"BracketLeft", "leftBracket"},
    {"BracketRight", "rightBracket"},
    {"NumpadEnter", "numpadEnter"},
    {"NumpadAdd", "numpadPlus"},
    {"NumpadSubtract", "numpadMinus"},
    {"PrintScreen", "printScreen"},
    {"ScrollLock", "scrollLock"},
    {"Pause", "pause"},
    {"ContextMenu", "contextMenu"},
};

// A one-letter slice has no terminator after it, so callers must go by the view's size, not treat
// data() as a C string.
constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kFunctionKeys[] = {"f1", "f2", "f3", "f4",  "f5",  "f6",
                                              "f7", "f8", "f9", "f10", "f11", "f12"};

}  // namespace

std::string_view WebKeyControlName(std::string_view code) {
    // "KeyA".."KeyZ", "Digit0".."Digit9", "F1".."F12" follow a pattern.
    if (code.size() == 4 && code.starts_with("Key")) {
        // "KeyC" gives 'c', found at 2, so the slice is "c".
        const std::size_t at = kLetters.find(static_cast<char>(code[3] - 'A' + 'a'));
        if (code[3] >= 'A' && code[3] <= 'Z' && at != std::string_view::npos) return kLetters.substr(at, 1);
    }
    if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9')
        return kDigits.substr(static_cast<std::size_t>(code[5] - '0'), 1);
    if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
        for (const std::string_view f : kFunctionKeys) {
            // The first character is skipped because its case differs: "F10" and "f10" meet at
            // "10". "F13" matches none and falls through to the table, which has no such row.
            if (code.substr(1) == f.substr(1)) return f;
        }
    }
    const auto* it =
        std::find_if(std::begin(kNamedKeys), std::end(kNamedKeys), [&](const NamedKey& k) { return k.code == code; });
    return it != std::end(kNamedKeys) ? it->name : std::string_view{};
}

}  // namespace engine
