#pragma once

#include <filesystem>

namespace halfway::app {

// Where the game's assets/ and levels/ folders are: $HALFWAY_DATA when set,
// else beside the binary when they are there (an installed copy), else the
// source tree the binary was built from.
std::filesystem::path DataFolder();

}  // namespace halfway::app
