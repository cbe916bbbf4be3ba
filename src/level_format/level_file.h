#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "level_format/level_data.h"

namespace halfway {

// Either a level or the reason it was refused, as "FILE:LINE:COL: message".
struct LevelLoadResult {
    std::optional<LevelData> level;
    std::string error;

    explicit operator bool() const { return level.has_value(); }
};

// The format is described in docs/levels.md. Never throws; any input gives a
// level or an error. fileName is only used in messages and LevelData::fileName.
LevelLoadResult ParseLevel(std::string_view text, std::string_view fileName);

LevelLoadResult LoadLevelFile(const std::filesystem::path& path);

}  // namespace halfway
