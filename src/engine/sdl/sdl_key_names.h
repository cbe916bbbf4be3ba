#pragma once

#include <SDL.h>

#include <string_view>

namespace engine {

// The Keyboard control a key drives ("a", "leftArrow", "numpadEnter"), by
// physical position so bindings survive a change of keyboard layout; empty
// for keys the Keyboard layout has no control for.
std::string_view KeyControlName(SDL_Scancode scancode);

}  // namespace engine
