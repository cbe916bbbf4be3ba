#pragma once

#include <string_view>

namespace engine {

// The Keyboard control a browser key `code` ("KeyA", "ArrowLeft", "Enter")
// drives, named as on every other backend; empty for keys the game has no
// control for. Codes name the key's place, not its letter, as scancodes do.
std::string_view WebKeyControlName(std::string_view code);

}  // namespace engine
