/*
 * Runs the game from the command line, in an SDL window or headless. RunPlay loads the level data
 * first, keeps it in a heap-held Run, and gives the scene a builder that points at that Run, so a
 * rebuilt scene uses the same levels. Both ways of running then keep one order: apply the speedrun
 * switch to the store, set the builder, load the scene, run frames. AddPlayCommand registers one
 * set of options twice, on the play subcommand and on the program itself, and both write to the
 * same PlayOptions.
 */
#include <cstdio>
#include <memory>
#include <vector>

#include "app/commands.h"
#include "app/data_folder.h"
#include "app/editor_in_game.h"
#include "engine/headless/headless_backend.h"
#include "engine/log/log.h"
#include "engine/platform/version.h"
#include "engine/sdl/sdl_backend.h"
#include "flow/save_load_data.h"
#include "level_format/level_file.h"
#include "level_format/level_list.h"
#include "setup/game_scene.h"
#include "setup/single_level_scene.h"

namespace halfway::app {
namespace {

constexpr int kBadInput = 2;

// The levels to play: the one named, or every level of the list in order.
bool LoadLevels(const PlayOptions& options, std::vector<LevelData>& out) {
    std::vector<std::filesystem::path> files;
    if (!options.levelFile.empty()) {
        files.push_back(options.levelFile);
    } else {
        const auto listFile = DataFolder() / "levels" / "levels.txt";
        const LevelListResult list = LoadLevelList(listFile);
        if (!list) {
            std::fprintf(stderr, "%s\n", list.error.c_str());
            return false;
        }
        for (const LevelListEntry& e : list.levels) files.push_back(e.path);
    }
    // Stops at the first file refused and leaves the levels read so far in out, so a caller must
    // not use them when the result is false.
    for (const auto& file : files) {
        const LevelLoadResult level = LoadLevelFile(file.string());
        if (!level) {
            std::fprintf(stderr, "%s\n", level.error.c_str());
            return false;
        }
        out.push_back(*level.level);
    }
    return true;
}

// The whole game from the level list, or one level on its own.
struct Run {
    std::vector<LevelData> levels;
    bool single = false;

    void Build(engine::Scene& scene) {
        // front() needs a level to be there: single is set only when a level file was named, and
        // LoadLevels then adds exactly one or fails.
        if (single)
            BuildSingleLevelScene(scene, levels.front());
        else
            BuildGameScene(scene, levels);
    }
};

// Speedrun mode is on while the store holds "spdrn"; the normal progress
// waits aside meanwhile.
void ApplySpeedrunSwitch(const PlayOptions& options, engine::PrefsStore& prefs) {
    // An empty option leaves the stored mode alone. "off" is passed on as false, and the option's
    // own check lets no third word through.
    if (!options.speedrun.empty()) SaveLoadData::SwitchSpeedrun(prefs, options.speedrun == "on");
}

int RunHeadless(const CommonOptions& common, const PlayOptions& options, Run& run) {
    // Resolved as for the windowed game: without --prefs, a headless run is given the player's own
    // preferences folder, if the platform has one.
    const auto folder = ResolvePrefsFolder(common);
    auto backend =
        folder ? std::make_unique<engine::HeadlessBackend>(*folder) : std::make_unique<engine::HeadlessBackend>();
    ApplySpeedrunSwitch(options, backend->Prefs());
    engine::Scene& scene = backend->GetScene();
    // The lambda refers to the caller's Run, which outlives the scene because the backend is
    // destroyed when this function returns.
    scene.SetBuilder([&run](engine::Scene& s) { run.Build(s); });
    scene.Load();
    // There is no window to close, so without a positive count the run ends after 120 frames.
    const int frames = options.frames > 0 ? options.frames : 120;
    backend->Step(frames);
    std::printf("Ran %d frames headless; %zu objects in the scene.\n", frames, scene.Roots().size());
    return 0;
}

}  // namespace

// Returns 2 when the levels cannot be loaded, 1 when the window backend cannot be made, and
// otherwise 0; a screenshot that fails is reported but does not change the code.
int RunPlay(const CommonOptions& common, const PlayOptions& options) {
    // Declared before the backend so that it is destroyed after it: the scene's builder and the
    // in-game editor hold a bare pointer to this Run.
    auto run = std::make_unique<Run>();
    if (!LoadLevels(options, run->levels)) return kBadInput;
    run->single = !options.levelFile.empty();
    // Only the whole game gets the editor. This comes before the headless branch, so both kinds of
    // run have it.
    if (!run->single) UseEditorInGame(common, [r = run.get()](engine::Scene& s) { r->Build(s); });
    if (options.headless) return RunHeadless(common, options, *run);

    engine::SdlOptions sdl;
    sdl.width = options.width;
    sdl.height = options.height;
    sdl.fullScreen = options.fullScreen;
    sdl.vsync = !options.noVsync;
    sdl.assets = DataFolder() / "assets";
    sdl.fontPath = options.fontFile;
    sdl.prefsFolder = ResolvePrefsFolder(common);
    sdl.maxFrames = options.frames;
    if (!sdl.prefsFolder) engine::Log::Error("No preferences folder on this system; progress will not be kept.");

    std::string error;
    std::unique_ptr<engine::SdlBackend> backend = engine::SdlBackend::Create(sdl, error);
    if (!backend) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Done before Load, so that whatever the builder reads from the store already belongs to the
    // chosen mode.
    ApplySpeedrunSwitch(options, backend->Prefs());
    engine::Scene& scene = backend->GetScene();
    scene.SetBuilder([r = run.get()](engine::Scene& s) { r->Build(s); });
    scene.Load();
    const int frames = backend->Run();
    if (!options.screenshot.empty() && !backend->SaveScreenshot(options.screenshot, error))
        std::fprintf(stderr, "%s\n", error.c_str());
    if (options.frames > 0) {
        std::printf("Ran %d frames; first frame on screen after %.3f s.\n", frames, backend->StartupSeconds());
        // Now, not after the shutdown: tools time the start from this line.
        std::fflush(stdout);
    }
    return 0;
}

namespace {

// The play options, on the play subcommand and again on the program itself,
// since play is the default and may go unwritten.
std::vector<CLI::Option*> AddPlayOptions(CLI::App& app, PlayOptions& options, const std::string& group) {
    const std::vector<CLI::Option*> added = {
        app.add_option("--level", options.levelFile, "Play this one level file")->type_name("FILE"),
        app.add_option("--font", options.fontFile, "Font file to use instead of the system's")->type_name("FILE"),
        app.add_flag("--fullscreen", options.fullScreen, "Start full screen (F11 switches)"),
        app.add_option("--width", options.width, "Window width")->type_name("W")->check(CLI::Range(320, 16384)),
        app.add_option("--height", options.height, "Window height")->type_name("H")->check(CLI::Range(200, 16384)),
        app.add_option("--frames", options.frames, "Quit after this many frames")
            ->type_name("N")
            ->check(CLI::Range(1, 100'000'000)),
        app.add_flag("--headless", options.headless, "Run without a window (for checks)"),
        app.add_option("--speedrun", options.speedrun, "Switch speedrun mode on or off (kept in the preferences)")
            ->type_name("on|off")
            ->check(CLI::IsMember({"on", "off"})),
        app.add_flag("--no-vsync", options.noVsync, "Do not wait for the display between frames"),
        app.add_option("--screenshot", options.screenshot, "Save the last frame to this PNG on the way out")
            ->type_name("FILE"),
    };
    for (CLI::Option* option : added) option->group(group);
    return added;
}

}  // namespace

void AddPlayCommand(CLI::App& app, const CommonOptions& common, PlayOptions& options, int& exitCode) {
    auto* play = app.add_subcommand("play", "Play the game in a window (the default)");
    AddPlayOptions(*play, options, "Options");
    play->footer("--prefs DIR (before or after play) keeps saved progress and settings in DIR/prefs.json.");
    play->callback([&common, &options, &exitCode] { exitCode = RunPlay(common, options); });

    // Written before any subcommand, the play options need no `play`; they
    // make no sense with another subcommand, so they are refused there
    // (before its run starts) instead of being quietly ignored.
    const std::vector<CLI::Option*> topLevel = AddPlayOptions(app, options, "Play (also without writing play)");
    // The vector is local, so the callback keeps a copy; the options it points to belong to the
    // app. For `halfway --width 800 solve`, chosen.front() is solve and --width has a count of 1,
    // so the error is thrown. With play, or with no subcommand, the check returns at once.
    app.parse_complete_callback([&app, play, topLevel] {
        const std::vector<CLI::App*> chosen = app.get_subcommands();
        if (chosen.empty() || chosen.front() == play) return;
        for (const CLI::Option* option : topLevel) {
            if (option->count() > 0)
                throw CLI::ValidationError(option->get_name(),
                                           "is an option of play; " + chosen.front()->get_name() + " does not take it");
        }
    });
}

}  // namespace halfway::app
