#include <CLI/CLI.hpp>

#include "app/commands.h"
#include "app/edit_command.h"
#include "app/level_code_command.h"
#include "app/solve_command.h"
#include "engine/platform/version.h"

int main(int argc, char** argv) {
    CLI::App app{"Meet Halfway: two hands, one grid, and the cell where they meet."};
    app.set_version_flag("--version", engine::kApplicationVersion);
    app.require_subcommand(0, 1);

    halfway::app::CommonOptions common;
    app.add_option("--prefs", common.prefsDir, "Folder for saved progress and settings")->type_name("DIR");

    int exitCode = 0;
    halfway::app::PlayOptions play;
    halfway::app::AddPlayCommand(app, common, play, exitCode);
    halfway::app::SimOptions sim;
    halfway::app::AddSimCommand(app, common, sim, exitCode);
    halfway::app::AddSolveCommand(app, common, exitCode);
    halfway::app::AddLevelCodeCommand(app, common, exitCode);
    halfway::app::AddEditCommand(app, common, exitCode);

    CLI11_PARSE(app, argc, argv);
    // No subcommand: the game.
    if (app.get_subcommands().empty()) exitCode = halfway::app::RunPlay(common, play);
    return exitCode;
}
