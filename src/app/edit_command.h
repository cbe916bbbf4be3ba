#pragma once

#include <CLI/CLI.hpp>

#include "app/commands.h"

namespace halfway::app {

// `halfway edit [FILE]`: the level editor.
void AddEditCommand(CLI::App& app, const CommonOptions& common, int& exitCode);

}  // namespace halfway::app
