// A level and a script of moves, undos and restarts, played with the real
// rules: whatever the input, play goes on and the board stays whole.
//
// Input: a level file, then a line "----", then the script. A script line
// the reader refuses, or a level it refuses, ends the run quietly.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/log/log.h"
#include "level_format/level_file.h"
#include "sim/sim_script.h"
#include "sim/sim_session.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] { return engine::Log::SetEchoToStderr(false), true; }();
    (void)quiet;
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = all.find("\n----\n");
    if (cut == std::string_view::npos) return 0;
    const halfway::LevelLoadResult level = halfway::ParseLevel(all.substr(0, cut), "fuzz.level");
    if (!level) return 0;
    const halfway::sim::ScriptParse script = halfway::sim::ParseScript(all.substr(cut + 6), "fuzz.sim");
    if (!script) return 0;
    halfway::sim::Session session(*level.level);
    int frames = 0;
    for (const halfway::sim::Command& c : script.commands) {
        // Keep each run short: long waits say nothing a short one does not.
        halfway::sim::Command bounded = c;
        if (bounded.kind == halfway::sim::Command::Kind::Frames && bounded.frames > 120) bounded.frames = 120;
        if (bounded.kind == halfway::sim::Command::Kind::Wait && bounded.seconds > 2.0f) bounded.seconds = 2.0f;
        if (bounded.kind == halfway::sim::Command::Kind::Relaunch ||
            bounded.kind == halfway::sim::Command::Kind::Reload)
            continue;
        session.Run(bounded);
        if (++frames > 400) break;
    }
    session.DumpState();
    engine::Log::ClearLines();
    return 0;
}
