// Scripted editor sessions: a shipped level rebuilt from an empty board, and
// script lines that are wrong stop where they are with the reason.
#include "editor/editor_script.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/files.h"
#include "level_format/level_file.h"
#include "sim/solver.h"

namespace {

namespace fs = std::filesystem;
using halfway::editor::EditorSession;

TEST(EditorScript, RebuildsAShippedLevelThatSolvesToTheSamePar) {
    const fs::path saved = fs::path(testing::TempDir()) / "rebuilt-hand-over.level";
    // Any file left by an earlier run goes first, so the load below can only succeed on what this
    // run's script wrote.
    fs::remove(saved);
    EditorSession session;
    session.file = saved.string();
    std::string out;
    const std::string script = test::Slurp(HALFWAY_SOURCE_DIR "/tests/editor/rebuild-hand-over.editor");
    // Run returns the error text, so an empty string means the whole script went through; what the
    // commands print is gathered in out.
    ASSERT_EQ(session.Run(script, "rebuild-hand-over.editor", out), "");
    EXPECT_EQ(out, "ok\nsolvable in 22 steps (5933 boards searched)\n");

    const auto original = halfway::LoadLevelFile(HALFWAY_SOURCE_DIR "/levels/16-hand-over.level");
    const auto rebuilt = halfway::LoadLevelFile(saved);
    ASSERT_TRUE(original && rebuilt) << rebuilt.error;
    halfway::LevelData a = *original.level, b = *rebuilt.level;
    // The two levels were read from different paths, so the file names are blanked and the
    // comparison covers only the content.
    a.fileName = b.fileName = "";
    EXPECT_EQ(b, a);
    const auto solved = halfway::sim::Solve(b);
    ASSERT_TRUE(solved.solvable);
    // Dereferencing par needs the shipped file to state one.
    EXPECT_EQ(static_cast<int>(solved.steps.size()), *a.par);
}

TEST(EditorScript, AWrongLineStopsTheScriptWithWhereAndWhy) {
    struct Case {
        const char* script;
        const char* error;
    };
    // Errors open with script name, line and column, both counted from 1. In "wall 1 x" the 'x' is
    // the 8th character, hence s:1:8; in "wall 1" the missing number is reported at column 7, just
    // past the end.
    const Case cases[] = {
        {"wall 1 1\npaint 2 2\n", "s:2:1: unknown command 'paint'; the commands are new, size"},
        {"wall 1 x\n", "s:1:8: 'x' is not a whole number"},
        {"wall 1\n", "s:1:7: write 'wall X Y' or 'wall X1 Y1 X2 Y2'"},
        {"block 40 1\n", "s:1:1: (40, 1) is off the board, which is 16 by 10"},
        {"left north 3\n", "s:1:6: unknown direction 'north'; use up, down, left or right"},
        {"left up 100\n", "s:1:1: length 100 is out of range; use 0 to 99"},
        {"hold-button 2 2 a\nhold-button 3 2 a\n", "s:2:1: button 'a' is on the board already"},
        {"link a A\n", "s:1:1: there is no button 'a' on the board"},
        {"undo\n", "s:1:1: nothing to undo"},
        {"par proven\n", "s:1:5: the level is not proven solvable: map: no left base"},
        {"code\n", "s:1:1: a broken level has no code: map: no left base"},
        {"load /nonexistent/x.level\n", "s:1:6: /nonexistent/x.level: cannot open the file"},
    };
    for (const Case& c : cases) {
        // A fresh session for each case keeps boards and undo history apart; "undo" must find
        // nothing to undo.
        EditorSession session;
        std::string out;
        const std::string error = session.Run(c.script, "s", out);
        // Only as much of the error as the case spells out is compared, so the long command list
        // may go on after "new, size".
        EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error) << c.script;
    }
}

}  // namespace
