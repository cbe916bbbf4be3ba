#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/document.h"

namespace halfway::editor {

enum class Tool { Wall, Block, CutOffHand, LeftBase, RightBase, HoldButton, ToggleButton, DoorClosed, DoorOpen, Erase };

// The map character a tool paints; 0 for the tools whose letter is chosen
// as they paint (buttons, doors) and for Erase.
char PieceOf(Tool tool);
const char* ToString(Tool tool);
std::optional<Tool> ToolNamed(std::string_view name);

// The edits an author makes to a document, each undoable. Every edit returns
// an empty string when done, or why it was refused (then nothing changed).
// After every edit the document holds no button line, open door or link
// whose letter is no longer on the board.
class LevelEditor {
public:
    explicit LevelEditor(Document doc = NewDocument());

    const Document& Doc() const { return doc_; }
    // Counts the edits that changed something, undo and redo included: what
    // the proof and the autosave follow.
    std::uint64_t Revision() const { return revision_; }

    // Puts the tool's piece on a cell. `doorLetter` (also a button's): 0
    // lets a door take the letter of a door beside it, else the first free
    // letter, and a new button the first free one.
    std::string Paint(Tool tool, engine::CellPos at, char doorLetter = 0);
    // Takes away the top piece of a cell: a piece placed on a button or door
    // first, else what the cell holds.
    std::string Delete(engine::CellPos at);
    // Moves the top piece of a cell to another, as Paint would put it there;
    // a button or door keeps its letter and links.
    std::string Move(engine::CellPos from, engine::CellPos to);
    // A board of width by height, 1 to 64 each; what was at (x, y) goes to
    // (x + dx, y + dy), and what falls off is gone.
    std::string Resize(int width, int height, int dx = 0, int dy = 0);
    std::string SetHand(bool left, StartDirection direction, int maxLength);
    std::string SetName(std::string_view name);
    std::string SetPar(std::optional<int> par);
    std::string SetTick(std::optional<float> seconds);
    std::string SetDoorOpen(char door, bool open);
    std::string SetButtonKind(char button, ButtonKind kind);
    // The doors a button drives, in order.
    std::string Link(char button, std::string_view doors);
    // Adds a door at the end of a button's list, or takes it out if listed.
    std::string ToggleLink(char button, char door);

    // Edits between these undo as one (a drag of the pen).
    void BeginStroke();
    void EndStroke();

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    bool Undo();
    bool Redo();

    // The whole document at once (a pasted code), as one undoable edit.
    std::string Replace(Document doc);

    // A new document (a file opened): the history starts again.
    void Reset(Document doc);

    char FreeButtonLetter() const;  // 0: all 26 in use
    char FreeDoorLetter() const;    // 0: all 22 in use

private:
    Document doc_;
    std::vector<Document> undo_;
    std::vector<Document> redo_;
    std::uint64_t revision_ = 0;
    bool inStroke_ = false;
    bool strokeSaved_ = false;

    // Records the document as it was before an edit; `before` is applied
    // only if the edit changed something.
    void Commit(Document before);
    void PutPiece(Document& doc, engine::CellPos at, char piece) const;
    void PutLetter(Document& doc, engine::CellPos at, char letter) const;
    static void Tidy(Document& doc);
};

// The room the undo history keeps: old edits fall off the far end.
inline constexpr std::size_t kMaxUndo = 1000;

}  // namespace halfway::editor
