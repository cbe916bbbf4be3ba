#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vec.h"

namespace halfway::sim {

// One line of a sim script; see docs/sim.md.
struct Command {
    enum class Kind { Push, Stick, Frames, Wait, Key, Undo, Restart, Settle, Dump };

    Kind kind = Kind::Dump;
    bool left = true;          // Push, Stick: which hand's stick
    engine::Vec2 value;        // Push: the direction; Stick: the held value
    int frames = 0;            // Frames
    float seconds = 0.0f;      // Wait
    std::string key;           // Key
    int line = 0;
};

struct ScriptParse {
    std::vector<Command> commands;
    std::string error;  // "FILE:LINE:COL: message" when the script was refused

    explicit operator bool() const { return error.empty(); }
};

ScriptParse ParseScript(std::string_view text, std::string_view fileName);

}  // namespace halfway::sim
