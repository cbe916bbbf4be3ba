#pragma once

#include <optional>
#include <string>

#include "editor/document.h"
#include "level_format/level_data.h"

namespace halfway::editor {

// What the level file reader says of a document, pointed back at the board.
struct Problem {
    std::string message;  // the reader's own words, without the place
    int line = 0;         // in Text(doc)
    int column = 0;
    TextLines::Kind about = TextLines::Kind::Map;  // the setting or map row it is on
    std::optional<engine::CellPos> cell;           // the cell it is about, when there is one
};

struct Validation {
    std::optional<LevelData> level;  // set when the reader takes it
    std::optional<Problem> problem;  // set when it refuses it

    bool Ok() const { return level.has_value(); }
};

// Reads the document as the game reads a level file (ParseLevel), so the
// editor takes exactly what the game takes.
Validation Validate(const Document& doc);

// "(3, 4): message" or "left: message", for a status line.
std::string Describe(const Problem& problem);

}  // namespace halfway::editor
