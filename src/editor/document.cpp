/*
 * Turns levels into an editable grid of characters with settings, and that grid into text.
 * NewDocument and FromLevel make a document, the lookups search it, and Text writes it out. A cell
 * keeps its own character apart from a piece placed on it, so a button or door under a block is
 * not lost. Row 0 is the bottom one, so code that yields text or ordered cells counts y down.
 */
#include "editor/document.h"

#include <fmt/format.h>

namespace halfway::editor {

using engine::CellPos;

// The result points into buttons, so don't hold it across changes to that list; null means no
// button has the letter.
ButtonLine* Document::Button(char letter) {
    for (ButtonLine& b : buttons)
        if (b.letter == letter) return &b;
    return nullptr;
}

const ButtonLine* Document::Button(char letter) const {
    for (const ButtonLine& b : buttons)
        if (b.letter == letter) return &b;
    return nullptr;
}

// Lists cells in reading order, top row first and left to right, whether the character is the
// cell's own or placed on it.
std::vector<CellPos> Document::CellsOf(char ch) const {
    std::vector<CellPos> out;
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x) {
            const Cell& c = At({x, y});
            if (c.ch == ch || c.placed == ch) out.push_back({x, y});
        }
    return out;
}

// With several matches the topmost wins, then the leftmost.
std::optional<CellPos> Document::Find(char ch) const {
    const auto cells = CellsOf(ch);
    if (cells.empty()) return std::nullopt;
    return cells.front();
}

Document NewDocument(int width, int height) {
    Document doc;
    doc.width = width;
    doc.height = height;
    doc.cells.assign(static_cast<std::size_t>(width * height), Cell{});
    // Walls the rim only: a 5 by 4 document gets 14 walls and keeps 6 default cells inside.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (x == 0 || y == 0 || x == width - 1 || y == height - 1) doc.At({x, y}).ch = '#';
    return doc;
}

Document FromLevel(const LevelData& level) {
    Document doc;
    doc.name = level.name;
    doc.left = {level.left.direction, level.left.maxLength};
    doc.right = {level.right.direction, level.right.maxLength};
    doc.tick = level.tickDuration;
    doc.par = level.par;
    doc.width = level.width;
    doc.height = level.height;
    doc.cells.assign(static_cast<std::size_t>(level.width * level.height), Cell{});
    // Doors and buttons must be in the grid before any piece, because put looks at the letter
    // already in the cell to choose where the piece goes.
    for (const DoorCell& d : level.doors) {
        doc.At(d.cell).ch = d.letter;
        // Several cells can share a door letter; the test keeps it from being listed again.
        if (d.startsOpen && !doc.DoorOpen(d.letter)) doc.open.push_back(d.letter);
    }
    for (const ButtonData& b : level.buttons) {
        doc.At(b.cell).ch = b.letter;
        doc.buttons.push_back({b.letter, b.kind, b.doorLetters});
    }
    for (const CellPos& w : level.walls) doc.At(w).ch = '#';
    // A piece on a button or door is placed on it; anywhere else it is the cell.
    const auto put = [&](CellPos at, char piece) {
        Cell& c = doc.At(at);
        if (IsButtonLetter(c.ch) || IsDoorLetter(c.ch))
            c.placed = piece;
        else
            c.ch = piece;
    };
    for (const CellPos& b : level.blocks) put(b, 'B');
    for (const CellPos& h : level.cutOffHands) put(h, 'H');
    put(level.left.base, 'L');
    put(level.right.base, 'R');
    return doc;
}

namespace {

std::string HandText(const HandSettings& h) { return fmt::format("{} {}", ToString(h.direction), h.maxLength); }

}  // namespace

// Each call to add writes one line of text and one matching entry in lines, which keeps the two in
// step. The caller may pass null for where.
std::string Text(const Document& doc, TextLines* where) {
    TextLines lines;
    std::string out;
    const auto add = [&](std::string line, TextLines::Kind kind, char letter = 0) {
        out += line;
        out += '\n';
        lines.lines.push_back({kind, letter});
    };
    add("name: " + doc.name, TextLines::Kind::Name);
    add("left: " + HandText(doc.left), TextLines::Kind::Left);
    add("right: " + HandText(doc.right), TextLines::Kind::Right);
    // Shortest digits that read back as the same float.
    if (doc.tick) add(fmt::format("tick: {}", *doc.tick), TextLines::Kind::Tick);
    if (doc.par) add(fmt::format("par: {}", *doc.par), TextLines::Kind::Par);
    if (!doc.open.empty()) {
        std::string line = "open:";
        for (char c : doc.open) line += fmt::format(" {}", c);
        add(line, TextLines::Kind::Open);
    }
    for (const ButtonLine& b : doc.buttons) {
        std::string line = fmt::format("button {}: {}", b.letter, ToString(b.kind));
        for (char c : b.doors) line += fmt::format(" {}", c);
        add(line, TextLines::Kind::Button, b.letter);
    }
    for (int y = doc.height - 1; y >= 0; --y)
        for (int x = 0; x < doc.width; ++x) {
            const Cell& c = doc.At({x, y});
            // The map row below shows only the button or door letter, so this line is the piece's
            // sole trace: a block on button a gives "place B on a".
            if (c.placed) add(fmt::format("place {} on {}", c.placed, c.ch), TextLines::Kind::Place, c.ch);
        }
    add("map:", TextLines::Kind::Map);
    // Counts the lines through "map:", which is also the index of the top row's entry. With just
    // name, left and right before it, mapLine is 4.
    lines.mapLine = static_cast<int>(lines.lines.size());
    for (int y = doc.height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < doc.width; ++x) row += doc.At({x, y}).ch;
        add(row, TextLines::Kind::Row);
    }
    if (where) *where = std::move(lines);
    return out;
}

}  // namespace halfway::editor
