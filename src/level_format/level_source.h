#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "level_format/level_data.h"
#include "level_format/level_text.h"

// What the lines of a level file say, with where they say it, before the
// lines are checked against the map. Used by level_parser.cpp and
// level_build.cpp, and by the editor to reopen a level saved unfinished
// (src/editor/level_storage.cpp).
namespace halfway::level_source {

using level_text::TextPos;

struct LevelError {
    TextPos pos;
    std::string message;
};

struct Letter {
    char letter = 0;
    TextPos pos;
};

struct HandLine {
    StartDirection direction = StartDirection::Up;
    int maxLength = 0;
    int line = 0;
    TextPos directionPos;
};

struct ButtonLine {
    char letter = 0;
    ButtonKind kind = ButtonKind::Hold;
    std::vector<Letter> doors;
    int line = 0;
    TextPos letterPos;
};

struct PlaceLine {
    char piece = 0;  // B, H, L or R
    Letter target;
    int line = 0;
    TextPos piecePos;
};

struct MapRow {
    std::string_view text;
    int line = 0;
};

struct LevelSource {
    std::optional<std::string> name;
    int nameLine = 0;
    std::optional<HandLine> left;
    std::optional<HandLine> right;
    std::optional<float> tick;
    int tickLine = 0;
    std::optional<int> par;
    int parLine = 0;
    std::optional<std::vector<Letter>> open;
    int openLine = 0;
    std::vector<ButtonLine> buttons;
    std::vector<PlaceLine> places;
    std::optional<int> mapLine;
    std::vector<MapRow> rows;  // trailing blank lines already dropped
    int lastLine = 1;
};

constexpr bool IsButtonLetter(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool IsDoorLetter(char c) { return c >= 'A' && c <= 'Z' && c != 'B' && c != 'H' && c != 'L' && c != 'R'; }

// Keys written as "key: value"; "place" has no colon.
constexpr std::array<std::string_view, 8> kColonKeys = {"name", "left", "right",  "tick",
                                                        "par",  "open", "button", "map"};

constexpr int kMaxMapSide = 64;
constexpr int kMaxLength = 99;
constexpr int kMaxPar = 9999;

// Reads the lines before the map and collects the map's rows.
std::optional<LevelError> ReadSource(std::string_view text, LevelSource& out);

// Checks the lines against the map and builds the level.
std::optional<LevelError> MakeLevelData(const LevelSource& source, LevelData& out);

}  // namespace halfway::level_source
