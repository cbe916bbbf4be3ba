#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "editor/level_editor.h"
#include "editor/level_proof.h"

namespace halfway::editor {

// An editor session driven by a script, one command a line (docs/sim.md,
// "The editor"): how editing is tested and how a level can be built by hand
// without a screen.
class EditorSession {
public:
    explicit EditorSession(Document doc = NewDocument());

    // The level file of the session: where a bare `save` writes.
    std::string file;

    LevelEditor& Editor() { return editor_; }
    LevelProof& Proof() { return proof_; }

    // Runs every line; output lines (prove, check, print, code, solution)
    // go to `out`. Stops at the first line that is wrong or refused, with
    // "FILE:LINE:COL: message"; empty when all ran.
    std::string Run(std::string_view script, std::string_view fileName, std::string& out);

    // The proof of the document as it is now, run to its end.
    const LevelProof& ProveNow();

    // One JSON line: the size, whether the reader takes it, the problem, the proof.
    std::string StateLine();

private:
    LevelEditor editor_;
    LevelProof proof_;
    std::uint64_t provenRevision_ = ~std::uint64_t{0};
    std::size_t provenBound_ = 0;
};

}  // namespace halfway::editor
