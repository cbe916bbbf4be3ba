/*
 * Plays a script of commands against a headless session and prints what the commands return,
 * ending with the session's state. RunSim checks everything before it makes the session: the count
 * of files, the picture size, the levels, then the script. Each refusal prints its reason on
 * stderr and returns 2. The session runs the commands in order, and with --png the scene left by
 * the last one is drawn to a file. AddSimCommand fills the SimOptions that RunSim receives as its
 * own copy.
 */
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "app/commands.h"
#include "app/data_folder.h"
#include "engine/math/float_chars.h"
#include "engine/sdl/scene_picture.h"
#include "level_format/level_file.h"
#include "level_format/level_list.h"
#include "sim/sim_script.h"
#include "sim/sim_session.h"

namespace halfway::app {
namespace {

constexpr int kBadInput = 2;

// Only a stream that goes bad counts as a failure, so an empty input succeeds and gives an empty
// text.
bool ReadAll(std::istream& in, std::string& out) {
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return !in.bad();
}

// Digits only, so that a number too large for an int is refused rather
// than wrapped round (4294967312 is not 16).
bool ParseSide(std::string_view text, int& out) {
    // from_chars stops at the first character that does not fit, so comparing end with the end of
    // the text refuses "12px". It also accepts a minus sign, which the last test refuses even for
    // "-0". Empty text already fails on ec, so front() is never called on it.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty() && text.front() != '-';
}

// Splits at the first x: "1200x800" gives 1200 and 800, while "1200x800x2" leaves "800x2" for the
// height, which ParseSide refuses. width and height may have been written even when the result is
// false.
bool ParseSize(std::string_view text, int& width, int& height) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos || !ParseSide(text.substr(0, x), width) || !ParseSide(text.substr(x + 1), height))
        return false;
    return width >= 16 && height >= 16 && width <= 8192 && height <= 8192;
}

// Seconds a frame lasts: a finite number from 0.0001 to 1 (CLI11's range
// lets nan through, and a nan frame time stops game time).
CLI::Validator FrameTimeCheck() {
    return CLI::Validator(
        [](std::string& value) -> std::string {
            float seconds = 0.0f;
            const auto [end, ec] = engine::CharsToFloat(value.data(), value.data() + value.size(), seconds);
            // A nan would pass both range comparisons, since each is false for it, so isfinite has
            // to catch it. The test on end refuses text left over after the number. An empty
            // string returned from a validator means the value is accepted.
            if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(seconds) ||
                seconds < 0.0001f || seconds > 1.0f)
                return "give the seconds per frame as a number from 0.0001 to 1, like 0.0166667";
            return "";
        },
        "", "FrameTime");
}

// Every level of a list, in order, or the reason one was refused.
bool LoadList(const std::filesystem::path& listFile, std::vector<LevelData>& out) {
    const LevelListResult list = LoadLevelList(listFile);
    if (!list) {
        std::fprintf(stderr, "%s\n", list.error.c_str());
        return false;
    }
    for (const LevelListEntry& e : list.levels) {
        const LevelLoadResult level = LoadLevelFile(e.path.string());
        if (!level) {
            std::fprintf(stderr, "%s\n", level.error.c_str());
            return false;
        }
        out.push_back(*level.level);
    }
    return true;
}

}  // namespace

// Takes the options by value because it fills in levelFile and scriptFile from the positionals.
// Returns 2 for bad input, 1 when the picture cannot be saved, and otherwise 0.
int RunSim(const CommonOptions& common, SimOptions options) {
    // An editor session takes its files in another form, so it must branch off before the
    // positionals are checked.
    if (options.editor) return RunEditorSim(common, options);
    // Positionals: LEVEL [SCRIPT], or with --game only [SCRIPT].
    const std::size_t scriptAt = options.game ? 0 : 1;
    if (!options.game && options.files.empty()) {
        std::fprintf(stderr,
                     "sim needs a level file: halfway sim LEVEL_FILE [SCRIPT_FILE], or sim --game for the "
                     "whole game\n");
        return kBadInput;
    }
    // scriptAt is the script's index, so scriptAt + 1 is the most files allowed: one with --game,
    // two without.
    if (options.files.size() > scriptAt + 1) {
        std::fprintf(stderr, "%s\n",
                     options.game ? "sim --game takes one script file (or none: standard input)"
                                  : "sim takes a level file and a script file (or none: standard input)");
        return kBadInput;
    }
    int width = 0, height = 0;
    // Checked even when no picture is asked for, so a malformed --size is refused with or without
    // --png.
    if (!ParseSize(options.size, width, height)) {
        std::fprintf(stderr, "--size %s: give the picture size as WIDTHxHEIGHT, like 1200x800 (each 16 to 8192)\n",
                     options.size.c_str());
        return kBadInput;
    }
    if (!options.game) options.levelFile = options.files[0];
    if (options.files.size() > scriptAt) options.scriptFile = options.files[scriptAt];

    // The levels are loaded before the script is read, so a bad level is reported without waiting
    // for standard input to end.
    std::vector<LevelData> levels;
    if (options.game) {
        const std::filesystem::path folder =
            options.levelsDir.empty() ? DataFolder() / "levels" : std::filesystem::path(options.levelsDir);
        if (!LoadList(folder / "levels.txt", levels)) return kBadInput;
    } else {
        const LevelLoadResult level = LoadLevelFile(options.levelFile);
        if (!level) {
            std::fprintf(stderr, "%s\n", level.error.c_str());
            return kBadInput;
        }
        levels.push_back(*level.level);
    }

    std::string scriptText;
    // The parser is given this name along with the text, so a script from standard input has a
    // name too.
    std::string scriptName = options.scriptFile.empty() ? "<stdin>" : options.scriptFile;
    if (options.scriptFile.empty()) {
        ReadAll(std::cin, scriptText);
    } else {
        std::ifstream file(options.scriptFile, std::ios::binary);
        if (!file || !ReadAll(file, scriptText)) {
            std::fprintf(stderr, "%s:1:1: cannot read the script file\n", scriptName.c_str());
            return kBadInput;
        }
    }
    const sim::ScriptParse script = sim::ParseScript(scriptText, scriptName);
    if (!script) {
        std::fprintf(stderr, "%s\n", script.error.c_str());
        return kBadInput;
    }

    sim::SessionOptions sessionOptions;
    sessionOptions.frameTime = options.frameTime;
    // Without --png the session keeps its default screen size, so --size on its own does not
    // affect the run.
    if (!options.pngFile.empty())
        sessionOptions.screenSize = engine::Vec2{static_cast<float>(width), static_cast<float>(height)};
    // ResolvePrefsFolder is not used here: it would fall back to the platform's folder, and a
    // scripted run would then be given the player's own preferences.
    if (!common.prefsDir.empty()) sessionOptions.prefsFolder = common.prefsDir;
    std::unique_ptr<sim::Session> made = options.game ? std::make_unique<sim::Session>(levels, sessionOptions)
                                                      : std::make_unique<sim::Session>(levels.front(), sessionOptions);
    sim::Session& session = *made;
    bool dumpedLast = false;
    for (const sim::Command& c : script.commands) {
        const std::string out = session.Run(c);
        // Remembers only the latest command, so a script that ends in a dump does not print the
        // state twice, while an empty script, or one with commands after its dump, still ends with
        // it.
        dumpedLast = c.kind == sim::Command::Kind::Dump;
        if (!out.empty()) std::printf("%s\n", out.c_str());
    }
    if (!dumpedLast) std::printf("%s\n", session.DumpState().c_str());
    if (!options.pngFile.empty()) {
        std::string error;
        // The state has already been printed by now, so a picture that fails costs the exit code
        // but not the output.
        if (!engine::SaveScenePicture(session.Backend().GetScene(), width, height, DataFolder() / "assets",
                                      options.fontFile, options.pngFile, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}

void AddSimCommand(CLI::App& app, const CommonOptions& common, SimOptions& options, int& exitCode) {
    auto* sim = app.add_subcommand("sim", "Run one level headless from a script of timed inputs (docs/sim.md)");
    sim->add_option("files", options.files, "LEVEL_FILE [SCRIPT_FILE]; with --game just [SCRIPT_FILE]")
        ->type_name("FILE");
    sim->add_flag("--game", options.game, "Run the whole game from a fresh launch (title, flow, every level)");
    sim->add_flag("--editor", options.editor, "Run an editor session: [LEVEL_FILE] SCRIPT_FILE (docs/sim.md)");
    sim->add_option("--levels", options.levelsDir, "With --game: the folder holding levels.txt")->type_name("DIR");
    sim->add_option("--dt", options.frameTime, "Seconds per frame (default 1/60)")
        ->type_name("SECONDS")
        ->check(FrameTimeCheck());
    sim->add_option("--png", options.pngFile, "Picture the last frame into this PNG file")->type_name("FILE");
    sim->add_option("--size", options.size, "Picture size, WIDTHxHEIGHT (default 1200x800)")->type_name("WxH");
    sim->add_option("--font", options.fontFile, "Font file to use instead of the system's")->type_name("FILE");
    sim->footer(
        "--prefs DIR (before or after sim) keeps the preferences in DIR/prefs.json; without it they live in "
        "memory only.");
    // The callback runs during parsing and holds references, so common, options and exitCode must
    // all outlive the parse.
    sim->callback([&common, &options, &exitCode] { exitCode = RunSim(common, options); });
}

}  // namespace halfway::app
