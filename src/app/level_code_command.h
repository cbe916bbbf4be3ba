#pragma once

#include <CLI/CLI.hpp>

#include "app/commands.h"

namespace halfway::app {

// `halfway level-code FILE...` prints each level's code, one a line;
// `halfway level-code --decode CODE` prints the level text a code holds.
void AddLevelCodeCommand(CLI::App& app, const CommonOptions& common, int& exitCode);

}  // namespace halfway::app
