#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vec.h"

namespace halfway::sim {

// One line of a sim script; see docs/sim.md.
struct Command {
    enum class Kind {
        Push,
        Stick,
        Frames,
        Wait,
        Key,
        Undo,
        Restart,
        Settle,
        Dump,
        // The whole game: taps, drags and pad buttons, scene reloads and fresh launches.
        Accept,
        Tap,
        Drag,
        Pad,
        Reload,
        Relaunch
    };

    Kind kind = Kind::Dump;
    bool left = true;      // Push, Stick: which hand's stick
    engine::Vec2 value;    // Push: the direction; Stick: the held value
    int frames = 0;        // Frames
    float seconds = 0.0f;  // Wait
    std::string key;       // Key; Pad: the button
    engine::Vec2 from;     // Tap, Drag: screen pixels from the top-left
    engine::Vec2 to;       // Drag
    int line = 0;
};

struct ScriptParse {
    std::vector<Command> commands;
    std::string error;  // "FILE:LINE:COL: message" when the script was refused

    explicit operator bool() const { return error.empty(); }
};

ScriptParse ParseScript(std::string_view text, std::string_view fileName);

// The gamepad control a `pad` button name stands for ("south" is
// "buttonSouth", "dpup" is "dpad/up"); empty for a name that is none.
std::string_view PadControlOf(std::string_view button);

}  // namespace halfway::sim
