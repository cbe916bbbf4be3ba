#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "editor/level_editor.h"
#include "editor/level_proof.h"

namespace engine {
class Scene;
}

namespace halfway::editor {

// What the pen does on the board: paint with the tool, move a piece, or
// link a button to its doors.
enum class Pen { Paint, Move, Link };

// Everything the editor keeps while the author works, outliving the scene:
// a play test builds another scene and comes back to this.
struct EditorContext {
    LevelEditor editor;
    LevelProof proof;
    std::uint64_t provenRevision = ~std::uint64_t{0};

    // The level file being edited; empty until first saved (then it goes
    // into "my levels").
    std::string file;
    std::uint64_t savedRevision = 0;
    // Where the autosave and "my levels" live; none: no saving beside the
    // preferences (a tool run).
    std::optional<std::filesystem::path> prefsFolder;
    // False while another copy of the game holds the save: like progress, the
    // autosave and "my levels" are then left to that copy.
    std::function<bool()> mayWrite;
    std::uint64_t autosavedRevision = 0;

    Tool tool = Tool::Wall;
    Pen pen = Pen::Paint;
    engine::CellPos cursor{1, 1};
    bool cursorShown = false;  // once keys or a pad move it
    char linkButton = 0;       // Link: the button whose doors are being chosen
    std::optional<engine::CellPos> moveFrom;

    // Zoom over the fitted board and pan in cells, for big boards.
    float zoom = 1.0f;
    engine::Vec2 pan;

    std::string message;  // the last refusal or note, shown under the board

    // Leaves the editor (back to the title); unset: the editor is all there is.
    std::function<void(engine::Scene&)> leave;
    // The system clipboard, where the platform has one.
    std::function<void(const std::string&)> copyText;
    std::function<std::string()> pasteText;
    // What is shared for a level code: the code itself, or in a web page a
    // link that opens it.
    std::function<std::string(const std::string& code)> shareText;
    // Hands files just written to lasting storage (a web page's).
    std::function<void()> persist;
    // Asks the player for a line of text where the platform can; none: the
    // editor takes the name from the keys as they are typed.
    std::function<std::optional<std::string>(const std::string& question, const std::string& current)> askText;
    // The name being typed, while it is.
    std::optional<std::string> typing;
};

}  // namespace halfway::editor
