/*
 * Compares the control name each browser key code gets with the name the desktop gives the
 * matching scancode, so the expected names are not spelled out here and the two sides are held to
 * each other. A second list feeds codes that have no control, which must come back as an empty
 * string.
 */
#include "engine/web/web_key_names.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/sdl/sdl_key_names.h"

namespace engine {
namespace {

// A key must drive the same control in the browser as on the desktop, or a
// binding made on one would not work on the other.
TEST(WebKeyNames, NameEachKeyAsTheDesktopDoes) {
    const std::pair<const char*, SDL_Scancode> kSameKey[] = {
        {"KeyA", SDL_SCANCODE_A},
        {"KeyZ", SDL_SCANCODE_Z},
        {"KeyW", SDL_SCANCODE_W},
        {"Digit0", SDL_SCANCODE_0},
        {"Digit1", SDL_SCANCODE_1},
        {"Digit9", SDL_SCANCODE_9},
        {"F1", SDL_SCANCODE_F1},
        {"F10", SDL_SCANCODE_F10},
        {"F12", SDL_SCANCODE_F12},
        {"ArrowLeft", SDL_SCANCODE_LEFT},
        {"ArrowUp", SDL_SCANCODE_UP},
        {"Enter", SDL_SCANCODE_RETURN},
        {"Space", SDL_SCANCODE_SPACE},
        {"Escape", SDL_SCANCODE_ESCAPE},
        {"ShiftRight", SDL_SCANCODE_RSHIFT},
        {"Equal", SDL_SCANCODE_EQUALS},
        {"Quote", SDL_SCANCODE_APOSTROPHE},
        {"Backquote", SDL_SCANCODE_GRAVE},
        {"NumpadEnter", SDL_SCANCODE_KP_ENTER},
        {"IntlBackslash", SDL_SCANCODE_NONUSBACKSLASH},
        {"ContextMenu", SDL_SCANCODE_APPLICATION},
    };
    for (const auto& [code, scancode] : kSameKey) {
        EXPECT_EQ(WebKeyControlName(code), KeyControlName(scancode)) << code;
        // Two empty names would compare equal too, so this check stops a key that neither side
        // names from passing.
        EXPECT_FALSE(WebKeyControlName(code).empty()) << code;
    }
}

TEST(WebKeyNames, LeaveKeysWithoutAControlUnnamed) {
    // Besides keys without a control, these probe the edges of the pattern: a prefix with nothing
    // after it, one character too many, lower case, and 0 and 13 just outside F1 to F12.
    for (const char* code : {"", "Key", "KeyAA", "Keya", "Digit", "Digit10", "F", "F0", "F13", "F1x", "MetaLeft",
                             "AudioVolumeUp", "Unidentified"}) {
        EXPECT_EQ(WebKeyControlName(code), "") << code;
    }
}

}  // namespace
}  // namespace engine
