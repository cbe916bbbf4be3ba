#pragma once

#include <CLI/CLI.hpp>

#include "app/commands.h"

namespace halfway::app {

// `halfway generate [--seed N] ... [--out DIR]`: candidate levels from a
// seeded search over small boards, scored by the solver's measures, written
// as level files for a designer to finish (docs/generate.md).
void AddGenerateCommand(CLI::App& app, const CommonOptions& common, int& exitCode);

}  // namespace halfway::app
