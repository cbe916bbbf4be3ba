/*
 * Applies an author's edits to a board document and keeps their history. An edit either refuses
 * with a message before doc_ is touched, or changes doc_ and hands a copy of the old document to
 * Commit. Commit tidies the result, ignores an edit that changed nothing, bumps the revision and
 * stores the copy for Undo. The history holds whole documents, so Undo and Redo just swap doc_
 * with the end of a list. Paint and Move both go through PutPiece and PutLetter, so pieces stack
 * on letters by the same rules.
 */
#include "editor/level_editor.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "level_format/level_text.h"

namespace halfway::editor {

using engine::CellPos;

namespace {

// The one list behind ToString and ToolNamed, so a name reads back as the tool it came from. A new
// Tool needs an entry here and the 10 raised with it; without one ToString gives "?".
constexpr std::array<std::pair<Tool, const char*>, 10> kToolNames = {{
    {Tool::Wall, "wall"},
    {Tool::Block, "block"},
    {Tool::CutOffHand, "cut-off-hand"},
    {Tool::LeftBase, "left-base"},
    {Tool::RightBase, "right-base"},
    {Tool::HoldButton, "hold-button"},
    {Tool::ToggleButton, "toggle-button"},
    {Tool::DoorClosed, "door"},
    {Tool::DoorOpen, "open-door"},
    {Tool::Erase, "erase"},
}};

constexpr bool IsPiece(char c) { return c == 'B' || c == 'H' || c == 'L' || c == 'R'; }
constexpr bool IsLetter(char c) { return IsButtonLetter(c) || IsDoorLetter(c); }

std::string OffBoard(const Document& doc, CellPos at) {
    return fmt::format("({}, {}) is off the board, which is {} by {}", at.x, at.y, doc.width, doc.height);
}

}  // namespace

char PieceOf(Tool tool) {
    switch (tool) {
        case Tool::Wall:
            return '#';
        case Tool::Block:
            return 'B';
        case Tool::CutOffHand:
            return 'H';
        case Tool::LeftBase:
            return 'L';
        case Tool::RightBase:
            return 'R';
        default:
            return 0;
    }
}

const char* ToString(Tool tool) {
    for (const auto& [t, name] : kToolNames)
        if (t == tool) return name;
    return "?";
}

std::optional<Tool> ToolNamed(std::string_view name) {
    for (const auto& [t, n] : kToolNames)
        if (name == n) return t;
    return std::nullopt;
}

LevelEditor::LevelEditor(Document doc) : doc_(std::move(doc)) { Tidy(doc_); }

void LevelEditor::Reset(Document doc) {
    doc_ = std::move(doc);
    Tidy(doc_);
    undo_.clear();
    redo_.clear();
    ++revision_;
}

std::string LevelEditor::Replace(Document doc) {
    if (doc.width < 1 || doc.height < 1 || doc.width > kMaxSide || doc.height > kMaxSide ||
        doc.cells.size() != static_cast<std::size_t>(doc.width * doc.height))
        return "that is not a board of 1 to 64 cells each way";
    Document before = std::move(doc_);
    doc_ = std::move(doc);
    Commit(std::move(before));
    return {};
}

// Tidying comes before the comparison, so a change that Tidy takes back counts as none. Inside a
// stroke only the first real change stores its document: three cells painted in one drag raise the
// revision by 3 and the undo list by 1. Redo is cleared on each change, as its documents followed
// from a board that is gone.
void LevelEditor::Commit(Document before) {
    Tidy(doc_);
    if (doc_ == before) return;
    ++revision_;
    redo_.clear();
    if (inStroke_ && strokeSaved_) return;  // the stroke's start is kept already
    strokeSaved_ = inStroke_;
    undo_.push_back(std::move(before));
    // The 1001st entry pushes out the oldest.
    if (undo_.size() > kMaxUndo) undo_.erase(undo_.begin());
}

void LevelEditor::BeginStroke() {
    inStroke_ = true;
    strokeSaved_ = false;
}

void LevelEditor::EndStroke() {
    inStroke_ = false;
    strokeSaved_ = false;
}

// Ending the stroke first gives an edit made after the undo its own entry, even if the pen is
// still down. Undo and Redo need no size check: each moves one document between the lists, so the
// two together never exceed kMaxUndo.
bool LevelEditor::Undo() {
    EndStroke();
    if (undo_.empty()) return false;
    redo_.push_back(std::move(doc_));
    doc_ = std::move(undo_.back());
    undo_.pop_back();
    ++revision_;
    return true;
}

bool LevelEditor::Redo() {
    EndStroke();
    if (redo_.empty()) return false;
    undo_.push_back(std::move(doc_));
    doc_ = std::move(redo_.back());
    redo_.pop_back();
    ++revision_;
    return true;
}

char LevelEditor::FreeButtonLetter() const {
    for (char c = 'a'; c <= 'z'; ++c)
        if (!doc_.Button(c) && doc_.CellsOf(c).empty()) return c;
    return 0;
}

char LevelEditor::FreeDoorLetter() const {
    for (char c = 'A'; c <= 'Z'; ++c)
        if (IsDoorLetter(c) && doc_.CellsOf(c).empty()) return c;
    return 0;
}

// Buttons, open doors and links keep to the letters on the board.
void LevelEditor::Tidy(Document& doc) {
    // Filled from ch alone: a block placed on a button does not count as a letter drawn.
    std::array<bool, 128> drawn{};
    for (const Cell& c : doc.cells) drawn[static_cast<unsigned char>(c.ch) & 127] = true;
    std::erase_if(doc.buttons, [&](const ButtonLine& b) { return !drawn[static_cast<unsigned char>(b.letter)]; });
    std::erase_if(doc.open, [&](char c) { return !drawn[static_cast<unsigned char>(c)]; });
    for (ButtonLine& b : doc.buttons)
        std::erase_if(b.doors, [&](char c) { return !drawn[static_cast<unsigned char>(c)]; });
    // A drawn button with no line gets one of the Hold kind with no doors, so after a tidy each
    // button on the board has a line to look up.
    for (const Cell& c : doc.cells)
        if (IsButtonLetter(c.ch) && !doc.Button(c.ch)) doc.buttons.push_back({c.ch, ButtonKind::Hold, {}});
}

// A block, cut-off hand or base: on a button or door it is placed there,
// anywhere else it takes the cell. A level has one of each base.
void LevelEditor::PutPiece(Document& doc, CellPos at, char piece) const {
    // The old base goes first, wherever it stands, so the new one is the only one. Painting a base
    // where it already is takes it away and puts it back, which Commit sees as no change.
    if (piece == 'L' || piece == 'R')
        for (Cell& c : doc.cells) {
            if (c.ch == piece) c.ch = '.';
            if (c.placed == piece) c.placed = 0;
        }
    Cell& cell = doc.At(at);
    if (IsLetter(cell.ch))
        cell.placed = piece;
    else
        cell = {piece, 0};
}

// A button or door letter on a cell; a piece standing there stays on it.
void LevelEditor::PutLetter(Document& doc, CellPos at, char letter) const {
    Cell& cell = doc.At(at);
    // A block 'B' that gets button 'a' becomes ch 'a' with placed 'B'. A wall is simply replaced,
    // and a piece already placed on an older letter stays.
    if (IsPiece(cell.ch)) cell.placed = cell.ch;
    cell.ch = letter;
}

std::string LevelEditor::Paint(Tool tool, CellPos at, char doorLetter) {  // a button's letter too
    if (!doc_.Contains(at)) return OffBoard(doc_, at);
    Document before = doc_;
    Cell& cell = doc_.At(at);
    switch (tool) {
        case Tool::Wall:
            cell = {'#', 0};
            break;
        case Tool::Erase:
            cell = {};
            break;
        case Tool::Block:
        case Tool::CutOffHand:
        case Tool::LeftBase:
        case Tool::RightBase:
            PutPiece(doc_, at, PieceOf(tool));
            break;
        case Tool::HoldButton:
        case Tool::ToggleButton: {
            const ButtonKind kind = tool == Tool::HoldButton ? ButtonKind::Hold : ButtonKind::Toggle;
            if (doorLetter && !IsButtonLetter(doorLetter))
                return fmt::format("'{}' is not a button letter; buttons are a-z", doorLetter);
            if (doorLetter && cell.ch != doorLetter && !doc_.CellsOf(doorLetter).empty())
                return fmt::format("button '{}' is on the board already; a button letter marks one cell", doorLetter);
            // A cell that is a button already keeps its letter and links, and only its kind
            // changes below. If another letter is asked for, it replaces the old one, whose line
            // Tidy then removes.
            if (!IsButtonLetter(cell.ch) || (doorLetter && cell.ch != doorLetter)) {
                const char letter = doorLetter ? doorLetter : FreeButtonLetter();
                if (!letter) return "all 26 button letters a-z are in use; delete a button first";
                PutLetter(doc_, at, letter);
                doc_.buttons.push_back({letter, kind, {}});
            }
            // The line exists here: it was just added, or Tidy gave the letter one after the last
            // edit.
            doc_.Button(doc_.At(at).ch)->kind = kind;
            break;
        }
        case Tool::DoorClosed:
        case Tool::DoorOpen: {
            char letter = doorLetter;
            if (letter && !IsDoorLetter(letter))
                return fmt::format("'{}' is not a door letter; doors are capital letters other than B, H, L and R",
                                   letter);
            if (!letter && IsDoorLetter(cell.ch)) letter = cell.ch;
            // The first neighbour found wins, in the order right, left, y + 1, y - 1: with door C
            // to the right and D to the left, the new cell joins C.
            for (const CellPos d : {CellPos{1, 0}, CellPos{-1, 0}, CellPos{0, 1}, CellPos{0, -1}})
                if (!letter && doc_.Contains(at + d) && IsDoorLetter(doc_.At(at + d).ch)) letter = doc_.At(at + d).ch;
            if (!letter) letter = FreeDoorLetter();
            if (!letter) return "all 22 door letters are in use; delete a door first";
            PutLetter(doc_, at, letter);
            // Open is kept by letter, so painting one cell open or closed does it for all cells of
            // that door. Erasing first keeps the letter from being listed twice.
            std::erase(doc_.open, letter);
            if (tool == Tool::DoorOpen) doc_.open.push_back(letter);
            break;
        }
    }
    Commit(std::move(before));
    return {};
}

std::string LevelEditor::Delete(CellPos at) {
    if (!doc_.Contains(at)) return OffBoard(doc_, at);
    Document before = doc_;
    Cell& cell = doc_.At(at);
    if (cell.placed)
        cell.placed = 0;
    else
        cell = {};
    Commit(std::move(before));
    return {};
}

std::string LevelEditor::Move(CellPos from, CellPos to) {
    if (!doc_.Contains(from)) return OffBoard(doc_, from);
    if (!doc_.Contains(to)) return OffBoard(doc_, to);
    if (from == to) return {};
    Document before = doc_;
    Cell& source = doc_.At(from);
    if (source.ch == '.') return fmt::format("nothing to move at ({}, {})", from.x, from.y);
    if (source.placed) {
        const char piece = source.placed;
        source.placed = 0;
        PutPiece(doc_, to, piece);
    } else if (IsLetter(source.ch)) {
        const char letter = source.ch;
        // The letter is read before the cell is cleared, as source refers into doc_. Its line and
        // links live outside the cells and survive, because Tidy runs only once the letter is
        // drawn again.
        source = {};
        PutLetter(doc_, to, letter);
    } else {
        const char piece = source.ch;
        source = {};
        if (piece == '#')
            doc_.At(to) = {'#', 0};
        else
            PutPiece(doc_, to, piece);
    }
    Commit(std::move(before));
    return {};
}

std::string LevelEditor::Resize(int width, int height, int dx, int dy) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return fmt::format("a board is 1 to {} cells each way; {} by {} is not", kMaxSide, width, height);
    Document before = doc_;
    Document sized = doc_;
    sized.width = width;
    sized.height = height;
    // The copy keeps the name, hands, buttons and the rest; only the cells start blank. Growing a
    // board 5 wide to 6 with dx 1 puts (0, 0) at (1, 0) and leaves column 0 empty. Letters that
    // fall off lose their lines in Commit, and Undo brings them back with the old document.
    sized.cells.assign(static_cast<std::size_t>(width * height), Cell{});
    for (int y = 0; y < doc_.height; ++y)
        for (int x = 0; x < doc_.width; ++x)
            if (sized.Contains({x + dx, y + dy})) sized.At({x + dx, y + dy}) = doc_.At({x, y});
    doc_ = std::move(sized);
    Commit(std::move(before));
    return {};
}

std::string LevelEditor::SetHand(bool left, StartDirection direction, int maxLength) {
    if (maxLength < 0 || maxLength > 99) return fmt::format("length {} is out of range; use 0 to 99", maxLength);
    Document before = doc_;
    (left ? doc_.left : doc_.right) = {direction, maxLength};
    Commit(std::move(before));
    return {};
}

std::string LevelEditor::SetName(std::string_view name) {
    name = level_text::Trim(name);
    if (level_text::FindInvalidUtf8(name)) return "the name is not valid UTF-8";
    if (level_text::FindControl(name) || name.find('\t') != std::string_view::npos)
        return "the name cannot hold control characters or line breaks";
    if (name.find(';') != std::string_view::npos) return "the name cannot hold ';', which starts a comment";
    if (name.size() > 200) return "the name is longer than 200 bytes; make it shorter";
    Document before = doc_;
    doc_.name = std::string(name);
    Commit(std::move(before));
    return {};
}

std::string LevelEditor::SetPar(std::optional<int> par) {
    if (par && (*par < 0 || *par > 9999)) return fmt::format("par {} is out of range; use 0 to 9999", *par);
    Document before = doc_;
    doc_.par = par;
    Commit(std::move(before));
    return {};
}

std::string LevelEditor::SetTick(std::optional<float> seconds) {
    // Within these the file's plain decimals always hold the value.
    if (seconds && !(std::isfinite(*seconds) && *seconds >= 0.01f && *seconds <= 60.0f))
        return "the step time is 0.01 to 60 seconds";
    Document before = doc_;
    doc_.tick = seconds;
    Commit(std::move(before));
    return {};
}

std::string LevelEditor::SetDoorOpen(char door, bool open) {
    if (!IsDoorLetter(door) || doc_.CellsOf(door).empty())
        return fmt::format("there is no door '{}' on the board", door);
    Document before = doc_;
    // Erased even when opening, so the letter is listed once at most.
    std::erase(doc_.open, door);
    if (open) doc_.open.push_back(door);
    Commit(std::move(before));
    return {};
}

std::string LevelEditor::SetButtonKind(char button, ButtonKind kind) {
    ButtonLine* line = doc_.Button(button);
    if (!line) return fmt::format("there is no button '{}' on the board", button);
    Document before = doc_;
    doc_.Button(button)->kind = kind;
    Commit(std::move(before));
    return {};
}

// Checks the whole list before touching the document, so one bad letter refuses all of it. Spaces
// are skipped: "C D" gives "CD", "CC" is refused, and an empty list unlinks the button.
std::string LevelEditor::Link(char button, std::string_view doors) {
    if (!doc_.Button(button)) return fmt::format("there is no button '{}' on the board", button);
    std::string list;
    for (char d : doors) {
        if (d == ' ') continue;
        if (!IsDoorLetter(d) || doc_.CellsOf(d).empty()) return fmt::format("there is no door '{}' on the board", d);
        if (list.find(d) != std::string::npos)
            return fmt::format("door '{}' is listed twice for button '{}'", d, button);
        list += d;
    }
    Document before = doc_;
    doc_.Button(button)->doors = list;
    Commit(std::move(before));
    return {};
}

// Works on a copy of the list and lets Link check and commit it. With "CD", toggling C gives "D",
// and toggling C again gives "DC", as a door comes back at the end.
std::string LevelEditor::ToggleLink(char button, char door) {
    const ButtonLine* line = doc_.Button(button);
    if (!line) return fmt::format("there is no button '{}' on the board", button);
    std::string doors = line->doors;
    if (doors.find(door) != std::string::npos)
        std::erase(doors, door);
    else
        doors += door;
    return Link(button, doors);
}

}  // namespace halfway::editor
