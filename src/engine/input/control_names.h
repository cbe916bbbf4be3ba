#pragma once

#include <string>
#include <string_view>

namespace engine {

enum class NameStyle { WithDevice, OmitDevice };

// What to show a player for a binding path: "<Keyboard>/leftArrow" is
// "Left Arrow [Keyboard]", "<Gamepad>/dpad/up" is "D-Pad Up [Gamepad]". Pad
// face buttons keep their compass names ("Button South"): the same pad shows
// different letters on different brands. An empty path reads "", a malformed
// one reads as written.
std::string ReadableControlName(std::string_view path, NameStyle style = NameStyle::WithDevice);

}  // namespace engine
