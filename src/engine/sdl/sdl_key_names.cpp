/*
 * Maps SDL scancodes to control names through an array indexed by scancode, filled once from the
 * lists below. Runs of neighbouring scancodes are filled by loops, the rest from explicit pairs,
 * and slots left untouched stay empty, which callers read as "no control".
 */
#include "engine/sdl/sdl_key_names.h"

#include <array>
#include <string>

namespace engine {
namespace {

struct NamedKey {
    SDL_Scancode scancode;
    std::string_view name;
};

// Two scancodes may share a name, as both return keys do with "enter"; either one then drives the
// same control.
constexpr NamedKey kNamedKeys[] = {
    {SDL_SCANCODE_SPACE, "space"},
    {SDL_SCANCODE_RETURN, "enter"},
    {SDL_SCANCODE_RETURN2, "enter"},
    {SDL_SCANCODE_ESCAPE, "escape"},
    {SDL_SCANCODE_TAB, "tab"},
    {SDL_SCANCODE_BACKSPACE, "backspace"},
    {SDL_SCANCODE_LEFT, "leftArrow"},
    {SDL_SCANCODE_RIGHT, "rightArrow"},
    {SDL_SCANCODE_UP, "upArrow"},
    {SDL_SCANCODE_DOWN, "downArrow"},
    {SDL_SCANCODE_LSHIFT, "leftShift"},
    {SDL_SCANCODE_RSHIFT, "rightShift"},
    {SDL_SCANCODE_LCTRL, "leftCtrl"},
    {SDL_SCANCODE_RCTRL, "rightCtrl"},
    {SDL_SCANCODE_LALT, "leftAlt"},
    {SDL_SCANCODE_RALT, "rightAlt"},
    {SDL_SCANCODE_DELETE, "delete"},
    {SDL_SCANCODE_INSERT, "insert"},
    {SDL_SCANCODE_HOME, "home"},
    {SDL_SCANCODE_END, "end"},
    {SDL_SCANCODE_PAGEUP, "pageUp"},
    {SDL_SCANCODE_PAGEDOWN, "pageDown"},
    {SDL_SCANCODE_CAPSLOCK, "capsLock"},
    {SDL_SCANCODE_MINUS, "minus"},
    {SDL_SCANCODE_EQUALS, "equals"},
    {SDL_SCANCODE_COMMA, "comma"},
    {SDL_SCANCODE_PERIOD, "period"},
    {SDL_SCANCODE_SLASH, "slash"},
    {SDL_SCANCODE_BACKSLASH, "backslash"},
    {SDL_SCANCODE_NONUSBACKSLASH, "backslash"},
    {SDL_SCANCODE_SEMICOLON, "semicolon"},
    {SDL_SCANCODE_APOSTROPHE, "quote"},
    {SDL_SCANCODE_GRAVE, "backquote"},
    {SDL_SCANCODE_LEFTBRACKET, "leftBracket"},
    {SDL_SCANCODE_RIGHTBRACKET, "rightBracket"},
    {SDL_SCANCODE_KP_ENTER, "numpadEnter"},
    {SDL_SCANCODE_KP_PLUS, "numpadPlus"},
    {SDL_SCANCODE_KP_MINUS, "numpadMinus"},
    {SDL_SCANCODE_PRINTSCREEN, "printScreen"},
    {SDL_SCANCODE_SCROLLLOCK, "scrollLock"},
    {SDL_SCANCODE_PAUSE, "pause"},
    {SDL_SCANCODE_APPLICATION, "contextMenu"},
    {SDL_SCANCODE_MENU, "contextMenu"},
};

constexpr std::string_view kDigits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};  // SDL's order
// Relies on F1 to F12 having consecutive scancodes. SDL places F13 and later elsewhere, so they
// cannot simply be appended here.
constexpr std::string_view kFunctionKeys[] = {"f1", "f2", "f3", "f4",  "f5",  "f6",
                                              "f7", "f8", "f9", "f10", "f11", "f12"};

struct Table {
    std::array<std::string_view, SDL_NUM_SCANCODES> names{};

    // Each loop adds an offset to the first scancode of its run: index 2 gives SDL_SCANCODE_C and
    // "c", and digit index 9 gives SDL_SCANCODE_0 and "0". The letter views point into a static
    // literal, so they stay valid after the constructor returns.
    Table() {
        static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz";
        for (std::size_t i = 0; i < kLetters.size(); ++i) names[SDL_SCANCODE_A + i] = kLetters.substr(i, 1);
        for (std::size_t i = 0; i < std::size(kDigits); ++i) names[SDL_SCANCODE_1 + i] = kDigits[i];
        for (std::size_t i = 0; i < std::size(kFunctionKeys); ++i) names[SDL_SCANCODE_F1 + i] = kFunctionKeys[i];
        for (const NamedKey& k : kNamedKeys) names[k.scancode] = k.name;
    }
};

}  // namespace

std::string_view KeyControlName(SDL_Scancode scancode) {
    // Built on the first call and shared by later ones; C++ makes this initialisation happen once
    // even with several threads.
    static const Table table;
    // As an unsigned index, a negative scancode becomes a huge number, so the single upper bound
    // check rejects it too.
    const auto index = static_cast<std::size_t>(scancode);
    return index < table.names.size() ? table.names[index] : std::string_view{};
}

}  // namespace engine
