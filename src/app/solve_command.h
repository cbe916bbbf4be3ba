#pragma once

#include <CLI/CLI.hpp>

#include "app/commands.h"

namespace halfway::app {

// `halfway solve [--json] [--max-states N] LEVEL_FILE...`: a shortest solution
// of each level, found by searching with the game's own rules.
void AddSolveCommand(CLI::App& app, const CommonOptions& common, int& exitCode);

}  // namespace halfway::app
