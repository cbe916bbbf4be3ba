#pragma once

#include <CLI/CLI.hpp>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace halfway::app {

// Options every subcommand shares.
struct CommonOptions {
    std::string prefsDir;  // empty: the platform's per-user folder
};

// Where preferences live for this run: --prefs DIR, else the per-user folder.
std::optional<std::filesystem::path> ResolvePrefsFolder(const CommonOptions& options);

struct PlayOptions {
    std::string levelFile;  // empty: every level of levels/levels.txt
    std::string fontFile;
    bool fullScreen = false;
    int width = 1200;
    int height = 800;
    int frames = 0;  // 0: until the player quits
    bool headless = false;
    bool noVsync = false;
    std::string screenshot;  // set: the last frame is saved there on the way out
    std::string speedrun;    // "on", "off" or empty: leave as it is
};

int RunPlay(const CommonOptions& common, const PlayOptions& options);

struct SimOptions {
    std::vector<std::string> files;  // LEVEL [SCRIPT], or with --game just [SCRIPT]
    std::string levelFile;
    std::string scriptFile;  // empty: standard input
    bool game = false;       // the whole game instead of one level
    bool editor = false;     // an editor session: [LEVEL] SCRIPT
    std::string levelsDir;   // --game: the folder of levels.txt
    float frameTime = 1.0f / 60.0f;
    std::string pngFile;  // set: the last frame is pictured into it
    std::string size = "1200x800";
    std::string fontFile;
};

int RunSim(const CommonOptions& common, SimOptions options);
// `sim --editor [LEVEL] SCRIPT` (editor_sim_command.cpp).
int RunEditorSim(const CommonOptions& common, const SimOptions& options);

// Each subcommand registers itself on the app; its run sets `exitCode`.
void AddPlayCommand(CLI::App& app, const CommonOptions& common, PlayOptions& options, int& exitCode);
void AddSimCommand(CLI::App& app, const CommonOptions& common, SimOptions& options, int& exitCode);

}  // namespace halfway::app
