#include <CLI/CLI.hpp>

#include "app/commands.h"
#include "app/edit_command.h"
#include "app/generate_command.h"
#include "app/level_code_command.h"
#include "app/solve_command.h"
#include "engine/platform/version.h"

int main(int argc, char** argv) {
    CLI::App app{"Meet Halfway: two hands, one grid, and the cell where they meet."};
    app.set_version_flag("--version", engine::kApplicationVersion);
    app.require_subcommand(0, 1);
    // The program's own options (--prefs) may also follow a subcommand;
    // subcommands added after this inherit it.
    app.fallthrough();

    halfway::app::CommonOptions common;
    app.add_option("--prefs", common.prefsDir, "Folder for saved progress and settings")->type_name("DIR");

    int exitCode = 0;
    halfway::app::PlayOptions play;
    halfway::app::AddPlayCommand(app, common, play, exitCode);
    halfway::app::SimOptions sim;
    halfway::app::AddSimCommand(app, common, sim, exitCode);
    halfway::app::AddSolveCommand(app, common, exitCode);
    halfway::app::AddGenerateCommand(app, common, exitCode);
    halfway::app::AddLevelCodeCommand(app, common, exitCode);
    halfway::app::AddEditCommand(app, common, exitCode);

    // Set last, so that no subcommand inherits it.
    app.footer(
        "With no subcommand the game is played: the play options above need no `play`. "
        "--prefs may also follow the subcommand.");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version exit 0; a refused command line exits 2, as bad
        // input does everywhere else.
        return app.exit(e) == 0 ? 0 : 2;
    }
    // No subcommand: the game.
    if (app.get_subcommands().empty()) exitCode = halfway::app::RunPlay(common, play);
    return exitCode;
}
