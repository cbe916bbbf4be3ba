#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace halfway {

struct LevelListEntry {
    std::string name;            // as written in the list
    std::filesystem::path path;  // the list's folder joined with the name
    int line = 0;
    bool operator==(const LevelListEntry&) const = default;
};

// The level files in play order, or the reason the list was refused, as
// "FILE:LINE:COL: message".
struct LevelListResult {
    std::vector<LevelListEntry> levels;
    std::string error;

    explicit operator bool() const { return error.empty(); }
};

// One level file name a line, relative to folder; blank lines and lines
// starting with ';' are skipped. Every named file must exist inside folder.
LevelListResult ParseLevelList(std::string_view text, std::string_view fileName, const std::filesystem::path& folder);

// Reads levels/levels.txt or any other list; names are relative to its folder.
LevelListResult LoadLevelList(const std::filesystem::path& listFile);

}  // namespace halfway
