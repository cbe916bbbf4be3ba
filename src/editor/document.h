#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math/vec.h"
#include "level_format/level_data.h"

namespace halfway::editor {

// A level as the editor holds it: close to the file's own words, so that
// anything the file format can say can be held, and a level that is still
// broken (no base yet, a door nobody drives) can be held too. The file
// reader decides what is valid (Validate in validation.h).
//
// A cell is one map character, plus at most one piece placed on it when that
// character is a button or a door ("place B on a").
struct Cell {
    char ch = '.';    // '#', 'B', 'H', 'L', 'R', 'a'-'z' (button), other capitals (door), '.'
    char placed = 0;  // 0 or B, H, L, R; only on a button or door

    bool operator==(const Cell&) const = default;
};

struct HandSettings {
    StartDirection direction = StartDirection::Up;
    int maxLength = 3;

    bool operator==(const HandSettings&) const = default;
};

// One "button x:" line: its kind and the doors it drives, in order.
struct ButtonLine {
    char letter = 'a';
    ButtonKind kind = ButtonKind::Hold;
    std::string doors;

    bool operator==(const ButtonLine&) const = default;
};

inline constexpr int kMaxSide = 64;

struct Document {
    std::string name = "My level";
    HandSettings left;
    HandSettings right;
    std::optional<float> tick;
    std::optional<int> par;
    int width = 0;
    int height = 0;
    std::vector<Cell> cells;          // width * height, y = 0 the bottom row
    std::vector<ButtonLine> buttons;  // in line order: the game's record order
    std::string open;                 // door letters that start open, in the order set

    bool operator==(const Document&) const = default;

    bool Contains(engine::CellPos c) const { return c.x >= 0 && c.y >= 0 && c.x < width && c.y < height; }
    Cell& At(engine::CellPos c) { return cells[static_cast<std::size_t>(c.y * width + c.x)]; }
    const Cell& At(engine::CellPos c) const { return cells[static_cast<std::size_t>(c.y * width + c.x)]; }

    ButtonLine* Button(char letter);
    const ButtonLine* Button(char letter) const;
    // The cell of a button or a base, if drawn (first in reading order).
    std::optional<engine::CellPos> Find(char ch) const;
    // Cells of a letter or base, drawn or placed, in reading order.
    std::vector<engine::CellPos> CellsOf(char ch) const;
    bool DoorOpen(char letter) const { return open.find(letter) != std::string::npos; }
};

// An empty board of the given size with walls round the edge.
Document NewDocument(int width = 16, int height = 10);

// A level read from a file, as a document; Text of the result reads back as
// the same level.
Document FromLevel(const LevelData& level);

// Where each line of Text came from, so a reader's error can be pointed at
// the cell or the setting it is about.
struct TextLines {
    enum class Kind { Name, Left, Right, Tick, Par, Open, Button, Place, Map, Row };
    struct Line {
        Kind kind = Kind::Name;
        char letter = 0;  // Button: its letter; Place: the target's letter
    };
    std::vector<Line> lines;  // line 1 is lines[0]
    int mapLine = 0;
};

// The document as a level file in the format of docs/levels.md, keys in a
// fixed order and the map last.
std::string Text(const Document& doc, TextLines* where = nullptr);

// Letter helpers of the format.
constexpr bool IsButtonLetter(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool IsDoorLetter(char c) { return c >= 'A' && c <= 'Z' && c != 'B' && c != 'H' && c != 'L' && c != 'R'; }

}  // namespace halfway::editor
