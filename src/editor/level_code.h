#pragma once

#include <string>
#include <string_view>

#include "level_format/level_data.h"

namespace halfway::editor {

// A level as a short line of text that survives chat apps and URLs: the
// version prefix, then the level's text (as Text writes it) deflated with
// zlib and written in base64url without padding.
inline constexpr std::string_view kCodePrefix = "MH1.";

// The code of a level; empty in a build without zlib.
std::string EncodeLevel(const LevelData& level);

// The level text a code holds, or why the code cannot be read. Whitespace
// inside the code is ignored (chat apps wrap long lines), and a whole link
// "...#level=CODE" is taken for its code. Never more than the largest
// level file is unpacked, whatever the code claims.
struct DecodeResult {
    std::string text;
    std::string error;

    explicit operator bool() const { return error.empty(); }
};
DecodeResult DecodeLevelText(std::string_view code);

// The level a code holds, read by the level file reader: its errors name
// "level code" as the file.
struct CodeLevel {
    std::optional<LevelData> level;
    std::string error;

    explicit operator bool() const { return level.has_value(); }
};
CodeLevel DecodeLevel(std::string_view code);

}  // namespace halfway::editor
