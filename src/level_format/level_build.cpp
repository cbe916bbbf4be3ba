/*
 * Turns a parsed LevelSource into LevelData, or stops at the first mistake with its line and
 * column. Run() drives Builder: the required lines are checked first, then ScanMap() sorts the
 * map's characters into walls, pieces, bases, buttons and doors, CheckLetters() matches those
 * against the letters used above the map, and ApplyPlaces() adds the pieces put on button or door
 * cells. Only then are the bases fixed, the lists sorted and the hands' first cells tested. Later
 * steps read the Builder members that earlier ones filled, so the order matters.
 */
#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "level_format/level_source.h"

namespace halfway::level_source {

using engine::CellPos;

namespace {

// Keeps the place in the text beside the cell, so that a check made after the scan can still point
// at the letter that caused it.
struct Found {
    CellPos cell;
    TextPos pos;
};

// Higher y comes first because y grows upwards: (5, 2) sorts before (0, 1), and (0, 1) before (3,
// 1).
bool ReadingOrder(CellPos a, CellPos b) { return a.y != b.y ? a.y > b.y : a.x < b.x; }

std::string CellText(CellPos c) { return fmt::format("({}, {})", c.x, c.y); }

const char* DirectionWord(StartDirection d) {
    switch (d) {
        case StartDirection::Up:
            return "above";
        case StartDirection::Down:
            return "below";
        case StartDirection::Left:
            return "left of";
        case StartDirection::Right:
            return "right of";
    }
    return "";
}

// Byte length of a UTF-8 character, taken from its first byte. It must be given a lead byte of
// valid text; ParseLevel() refuses invalid UTF-8 before the map is scanned.
std::size_t CharLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    return 2;
}

// A key line that slipped below the map; ':' can never be a cell, so this
// only changes the wording of an error that is reported anyway.
std::optional<std::size_t> KeyAfterMap(std::string_view row, std::size_t colon) {
    // For "  button a: hold A" the text before the colon is "  button a"; start is 2, and the word
    // is cut to "button" so that its letter does not spoil the comparison. The result is a byte
    // offset, which ScanRow() turns into a column.
    const std::string_view before = row.substr(0, colon);
    const std::size_t start = before.find_first_not_of(" \t");
    if (start == std::string_view::npos) return std::nullopt;
    std::string_view word = level_text::Trim(before.substr(start));
    if (word.substr(0, 6) == "button") word = "button";
    for (auto k : kColonKeys)
        if (k == word) return start;
    return std::nullopt;
}

const char* const kCellHelp =
    "use # (wall), . or space (empty), B, H, L, R, a-z for buttons or another capital letter for a door";

class Builder {
public:
    // Both references are kept, so source and out must outlive the Builder. Pass an empty out: the
    // scan appends to its lists and only ever raises its width.
    Builder(const LevelSource& source, LevelData& out) : src_(source), out_(out) {}

    std::optional<LevelError> Run();

private:
    const LevelSource& src_;
    LevelData& out_;
    std::vector<Found> lefts_;
    std::vector<Found> rights_;
    // Indexed by letter - 'a', and doorCells_ by letter - 'A'. A button letter has one cell at
    // most, while a door letter may cover several.
    std::array<std::optional<Found>, 26> buttonCells_;
    std::array<std::vector<CellPos>, 26> doorCells_;
    std::vector<std::pair<char, TextPos>> mapButtons_;  // reading order
    std::optional<LevelError> error_;

    // Returns false so that a check can record its error and leave in one statement; Run() then
    // hands back error_.
    bool Fail(TextPos pos, std::string message) {
        error_ = LevelError{pos, std::move(message)};
        return false;
    }

    bool ScanMap();
    bool ScanRow(const MapRow& row, int y);
    bool CheckLetters();
    bool ApplyPlaces();
    bool SetBase(const std::vector<Found>& found, char letter, std::string_view side, CellPos& base);
    bool CheckFirstCell(const HandLine& line, const HandStart& hand, std::string_view side);
};

std::optional<LevelError> Builder::Run() {
    // With no 'map:' line there is nothing to point at, so the error goes to the last line read.
    // Past the next check mapLine is set, and ScanMap() and SetBase() dereference it freely.
    const TextPos mapPos{src_.mapLine.value_or(src_.lastLine), 1};
    if (!src_.mapLine) return LevelError{mapPos, "no 'map:' line; end the file with 'map:' and the rows of the map"};
    if (!src_.name) return LevelError{mapPos, "no 'name:' line; add one before 'map:', e.g. 'name: First step'"};
    if (!src_.left) return LevelError{mapPos, "no 'left:' line; add one before 'map:', e.g. 'left: up 3'"};
    if (!src_.right) return LevelError{mapPos, "no 'right:' line; add one before 'map:', e.g. 'right: up 3'"};
    if (!ScanMap() || !CheckLetters() || !ApplyPlaces()) return error_;

    // Waits for ApplyPlaces(), since a base may come from a 'place' line instead of the map.
    if (!SetBase(lefts_, 'L', "left", out_.left.base) || !SetBase(rights_, 'R', "right", out_.right.base))
        return error_;
    out_.name = *src_.name;
    out_.left.direction = src_.left->direction;
    out_.left.maxLength = src_.left->maxLength;
    out_.right.direction = src_.right->direction;
    out_.right.maxLength = src_.right->maxLength;
    out_.tickDuration = src_.tick;
    out_.par = src_.par;
    // ApplyPlaces() appends its pieces after those found by the scan, which breaks reading order;
    // walls and doors come from the scan alone and are already in order.
    std::sort(out_.blocks.begin(), out_.blocks.end(), ReadingOrder);
    std::sort(out_.cutOffHands.begin(), out_.cutOffHands.end(), ReadingOrder);
    // Needs both bases and both directions in out_, because each hand is also tested against the
    // other's base.
    if (!CheckFirstCell(*src_.left, out_.left, "left") || !CheckFirstCell(*src_.right, out_.right, "right"))
        return error_;

    for (const ButtonLine& line : src_.buttons) {
        ButtonData b;
        b.letter = line.letter;
        b.kind = line.kind;
        // CheckLetters() has made sure that this button and each of its doors are drawn, so the
        // optional holds a cell here.
        b.cell = buttonCells_[line.letter - 'a']->cell;
        for (const Letter& d : line.doors) {
            b.doorLetters.push_back(d.letter);
            // Cells are appended letter by letter: doors listed as B, A give all of B's cells and
            // then all of A's, even if A is drawn higher up.
            const auto& cells = doorCells_[d.letter - 'A'];
            b.doorCells.insert(b.doorCells.end(), cells.begin(), cells.end());
        }
        out_.buttons.push_back(std::move(b));
    }
    if (src_.open)
        for (DoorCell& door : out_.doors)
            for (const Letter& l : *src_.open) door.startsOpen = door.startsOpen || l.letter == door.letter;
    return std::nullopt;
}

bool Builder::ScanMap() {
    const auto& rows = src_.rows;
    if (rows.empty()) return Fail({*src_.mapLine, 1}, "the map is empty; draw its rows on the lines after 'map:'");
    // Indexes start at 0, so rows[kMaxMapSide] is the first row too many, and that is where the
    // error points.
    if (rows.size() > kMaxMapSide)
        return Fail({rows[kMaxMapSide].line, 1},
                    fmt::format("the map has {} rows; the most is {}", rows.size(), kMaxMapSide));
    out_.height = static_cast<int>(rows.size());
    for (const MapRow& row : rows) {
        // The column just past the end of the text, less one, is the row's width. Rows may differ
        // in length; the widest sets the width of the map, and short rows simply have no pieces at
        // their right end.
        const int cells = level_text::ColumnOf(row.text, row.text.size()) - 1;
        if (cells > kMaxMapSide)
            return Fail({row.line, kMaxMapSide + 1},
                        fmt::format("this row is {} cells wide; the most is {}", cells, kMaxMapSide));
        out_.width = std::max(out_.width, cells);
    }
    // The height must be known first, because rows are numbered from the bottom: with three rows,
    // the first gets y = 2 and the last y = 0.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!ScanRow(rows[i], out_.height - 1 - static_cast<int>(i))) return false;
    return true;
}

bool Builder::ScanRow(const MapRow& row, int y) {
    const std::string_view s = row.text;
    // Looked for before any cell is read; otherwise the letters of a key such as "name" would
    // first be taken for buttons and could raise a misleading error.
    if (const std::size_t colon = s.find(':'); colon != std::string_view::npos)
        if (const auto key = KeyAfterMap(s, colon))
            return Fail({row.line, level_text::ColumnOf(s, *key)},
                        "a key line below the map; every key goes above 'map:', and the map comes last");
    int x = 0;
    // i counts bytes and x counts cells. They stay equal for as long as the loop runs, since it
    // returns at the first character longer than one byte.
    for (std::size_t i = 0; i < s.size(); i += CharLength(static_cast<unsigned char>(s[i])), ++x) {
        const CellPos cell{x, y};
        const TextPos pos{row.line, x + 1};
        const char c = s[i];
        if (static_cast<unsigned char>(c) >= 0x80) {
            // Takes the whole multibyte character, so that the message quotes it intact and stays
            // valid UTF-8.
            const std::string_view ch = s.substr(i, CharLength(static_cast<unsigned char>(c)));
            return Fail(pos, fmt::format("unknown character '{}' in the map; {}", ch, kCellHelp));
        }
        // B, H, L and R are tested ahead of the door letters, so a capital with a meaning of its
        // own never becomes a door.
        if (c == '#') {
            out_.walls.push_back(cell);
        } else if (c == '.' || c == ' ') {
            // empty on every layer
        } else if (c == 'B') {
            out_.blocks.push_back(cell);
        } else if (c == 'H') {
            out_.cutOffHands.push_back(cell);
        } else if (c == 'L') {
            // Repeats are let through here; SetBase() counts them once the placed bases have been
            // added.
            lefts_.push_back({cell, pos});
        } else if (c == 'R') {
            rights_.push_back({cell, pos});
        } else if (IsButtonLetter(c)) {
            auto& slot = buttonCells_[c - 'a'];
            if (slot)
                return Fail(pos, fmt::format("button '{}' is drawn twice (first at line {}, column {}); a button "
                                             "letter marks one cell",
                                             c, slot->pos.line, slot->pos.column));
            slot = Found{cell, pos};
            mapButtons_.push_back({c, pos});
        } else if (IsDoorLetter(c)) {
            doorCells_[c - 'A'].push_back(cell);
            // Doors start closed; Run() opens the ones named in 'open' after all checks have
            // passed.
            out_.doors.push_back({cell, c, false});
        } else if (c == '\t') {
            // Must come before the control character test, which would also catch a tab but with
            // less helpful advice.
            return Fail(pos, "a tab in the map; use '.' or spaces for empty cells");
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return Fail(pos, fmt::format("control character {} in the map; {}",
                                         level_text::CodePointName(static_cast<unsigned char>(c)), kCellHelp));
        } else {
            return Fail(pos, fmt::format("unknown character '{}' in the map; {}", c, kCellHelp));
        }
    }
    return true;
}

// Checks both ways: each letter used in a button line or in 'open' must be drawn, and each drawn
// button must have its line. A drawn door that no line mentions is accepted.
bool Builder::CheckLetters() {
    for (const ButtonLine& b : src_.buttons) {
        if (!buttonCells_[b.letter - 'a'])
            return Fail(b.letterPos, fmt::format("button '{}' is not on the map; draw {} on the map or remove this "
                                                 "line",
                                                 b.letter, b.letter));
        for (const Letter& d : b.doors)
            if (doorCells_[d.letter - 'A'].empty())
                return Fail(d.pos, fmt::format("door '{}' of button '{}' is not on the map; draw {} on the map or "
                                               "remove it from this line",
                                               d.letter, b.letter, d.letter));
    }
    if (src_.open)
        for (const Letter& l : *src_.open)
            if (doorCells_[l.letter - 'A'].empty())
                return Fail(l.pos, fmt::format("door '{}' in 'open' is not on the map; draw {} on the map or remove "
                                               "it from 'open'",
                                               l.letter, l.letter));
    // Goes through the buttons in map order, so the first one without a line is reported at its
    // own cell.
    for (const auto& [letter, pos] : mapButtons_) {
        bool defined = false;
        for (const ButtonLine& b : src_.buttons) defined = defined || b.letter == letter;
        if (!defined)
            return Fail(pos, fmt::format("button '{}' has no 'button {}:' line; add one above 'map:', e.g. "
                                         "'button {}: hold A'",
                                         letter, letter, letter));
    }
    return true;
}

// Puts a piece on the cell of a drawn letter, which lets it share that cell with a button or door.
// If a is at (3, 2), 'place B on a' adds a block at (3, 2) and leaves the button there.
bool Builder::ApplyPlaces() {
    std::vector<Found> placedLefts, placedRights;
    for (const PlaceLine& p : src_.places) {
        const char t = p.target.letter;
        CellPos cell;
        if (IsButtonLetter(t)) {
            if (!buttonCells_[t - 'a'])
                return Fail(p.target.pos, fmt::format("'place' target '{}' is not on the map; draw {} on the map or "
                                                      "change the target",
                                                      t, t));
            cell = buttonCells_[t - 'a']->cell;
        } else {
            const auto& cells = doorCells_[t - 'A'];
            if (cells.empty())
                return Fail(p.target.pos, fmt::format("'place' target '{}' is not on the map; draw {} on the map or "
                                                      "change the target",
                                                      t, t));
            // A letter over several cells does not say which one is meant, so it is refused
            // instead of using the first.
            if (cells.size() > 1)
                return Fail(p.target.pos,
                            fmt::format("door '{}' covers {} cells, but 'place' needs a letter on one cell only; "
                                        "give that cell a door letter of its own and list it beside '{}'",
                                        t, cells.size(), t));
            cell = cells.front();
        }
        switch (p.piece) {
            case 'B':
                out_.blocks.push_back(cell);
                break;
            case 'H':
                out_.cutOffHands.push_back(cell);
                break;
            case 'L':
                placedLefts.push_back({cell, p.piecePos});
                break;
            // Any piece other than B, H or L lands here and counts as a right base.
            default:
                placedRights.push_back({cell, p.piecePos});
                break;
        }
    }
    // Place lines sit above the map, so a base placed there is the first one.
    lefts_.insert(lefts_.begin(), placedLefts.begin(), placedLefts.end());
    rights_.insert(rights_.begin(), placedRights.begin(), placedRights.end());
    return true;
}

bool Builder::SetBase(const std::vector<Found>& found, char letter, std::string_view side, CellPos& base) {
    if (found.empty())
        return Fail({*src_.mapLine, 1},
                    fmt::format("no {} base; draw {} on the map or add 'place {} on x'", side, letter, letter));
    if (found.size() > 1)
        return Fail(found[1].pos, fmt::format("a second {} base (the first is at line {}, column {}); a level has "
                                              "one {}",
                                              side, found[0].pos.line, found[0].pos.column, letter));
    base = found[0].cell;
    return true;
}

// The hand's first cell must be on the map and free. A base at (0, 1) facing left starts at (-1,
// 1), which is off the map. Errors point at the direction word in the hand's line.
bool Builder::CheckFirstCell(const HandLine& line, const HandStart& hand, std::string_view side) {
    const CellPos first = FirstCell(hand);
    const auto where = [&](std::string_view what) {
        // The advice depends on the exact text "off the map", so the call below must keep the same
        // words.
        return fmt::format("the {} hand starts at {}, {} its base, which is {}; turn the hand or {}", side,
                           CellText(first), DirectionWord(hand.direction), what,
                           what == "off the map" ? "move its base" : "clear that cell");
    };
    if (first.x < 0 || first.y < 0 || first.x >= out_.width || first.y >= out_.height)
        return Fail(line.directionPos, where("off the map"));
    const auto has = [&](const std::vector<CellPos>& cells) {
        return std::find(cells.begin(), cells.end(), first) != cells.end();
    };
    // Buttons and doors are not tested, so a hand may start on either.
    if (has(out_.walls)) return Fail(line.directionPos, where("a wall"));
    if (has(out_.blocks)) return Fail(line.directionPos, where("a block"));
    if (has(out_.cutOffHands)) return Fail(line.directionPos, where("a cut-off hand"));
    // One step never ends on the hand's own base, so a match here means the other hand's.
    if (first == out_.left.base) return Fail(line.directionPos, where("the left base"));
    if (first == out_.right.base) return Fail(line.directionPos, where("the right base"));
    return true;
}

}  // namespace

// On an error out may be half filled and should be dropped, as ParseLevel() does.
std::optional<LevelError> MakeLevelData(const LevelSource& source, LevelData& out) {
    return Builder(source, out).Run();
}

}  // namespace halfway::level_source
