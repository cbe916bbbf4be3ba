// The editor's document and its edits: what the tools make is what the file
// reader takes, every edit undoes, and a broken level says where and why.
#include "editor/level_editor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/files.h"
#include "editor/document.h"
#include "editor/level_storage.h"
#include "editor/validation.h"
#include "level_format/level_file.h"
#include "level_format/level_list.h"

namespace {

namespace fs = std::filesystem;
using halfway::ButtonKind;
using halfway::StartDirection;
using namespace halfway::editor;

// The map rows of a document's text.
std::string MapOf(const Document& doc) {
    // Skips the five characters of "map:" and its line break, so the result begins with the top
    // row. The text must contain that line.
    const std::string text = Text(doc);
    return text.substr(text.find("map:\n") + 5);
}

// The key lines of a document's text.
std::string KeysOf(const Document& doc) {
    const std::string text = Text(doc);
    return text.substr(0, text.find("map:\n"));
}

TEST(EditorDocument, EveryShippedLevelReadsBackAsItself) {
    const auto list = halfway::LoadLevelList(HALFWAY_SOURCE_DIR "/levels/levels.txt");
    ASSERT_TRUE(list) << list.error;
    for (const auto& entry : list.levels) {
        const auto file = halfway::LoadLevelFile(entry.path);
        ASSERT_TRUE(file) << file.error;
        halfway::LevelData original = *file.level;
        // A document keeps no file name, so the level made from it can equal the original only
        // once this is cleared.
        original.fileName.clear();
        const Validation v = Validate(FromLevel(original));
        // The streamed message is evaluated only when the check fails, so problem is dereferenced
        // only when there is one.
        ASSERT_TRUE(v.Ok()) << entry.name << ": " << Describe(*v.problem);
        EXPECT_EQ(*v.level, original) << entry.name;
    }
}

TEST(LevelEditor, ToolsPutWhatTheFormatSays) {
    // A new board is floor inside a border of walls. With 6 by 3 cells that leaves just (1, 1) to
    // (4, 1) as floor, so the doors below replace border walls.
    LevelEditor ed(NewDocument(6, 3));
    EXPECT_EQ(ed.Paint(Tool::LeftBase, {1, 1}), "");
    EXPECT_EQ(ed.Paint(Tool::RightBase, {4, 1}), "");
    EXPECT_EQ(ed.Paint(Tool::HoldButton, {2, 1}), "");
    EXPECT_EQ(ed.Paint(Tool::ToggleButton, {3, 1}), "");
    // No letter is given, so the editor picks the first free one, 'A'. Door 'Q' below is named by
    // the caller.
    EXPECT_EQ(ed.Paint(Tool::DoorOpen, {2, 2}), "");
    EXPECT_EQ(ed.Paint(Tool::DoorOpen, {3, 2}), "");  // beside A: the same door
    EXPECT_EQ(ed.Paint(Tool::DoorClosed, {5, 1}, 'Q'), "");
    EXPECT_EQ(ed.Paint(Tool::Block, {2, 1}), "");  // onto button a: placed on it
    EXPECT_EQ(ed.Link('a', "AQ"), "");
    EXPECT_EQ(ed.ToggleLink('b', 'Q'), "");
    // Rows are written from the top down while y counts up from the bottom, so the doors painted
    // at y = 2 appear in the first row. The cell at (2, 1) shows button 'a', not the block, which
    // is why the block needs a "place" line in the keys.
    EXPECT_EQ(MapOf(ed.Doc()), "##AA##\n#LabRQ\n######\n");
    EXPECT_EQ(KeysOf(ed.Doc()),
              "name: My level\nleft: up 3\nright: up 3\nopen: A\nbutton a: hold A Q\nbutton b: toggle Q\n"
              "place B on a\n");
    // A second left base moves the first; a wall over a door takes it out of the links.
    EXPECT_EQ(ed.Paint(Tool::LeftBase, {3, 1}), "");
    // Door 'Q' had only this cell. Once it is gone, button 'a' keeps 'A' alone and button 'b'
    // stays as a toggle with no doors.
    EXPECT_EQ(ed.Paint(Tool::Wall, {5, 1}), "");
    EXPECT_EQ(MapOf(ed.Doc()), "##AA##\n#.abR#\n######\n");
    EXPECT_EQ(KeysOf(ed.Doc()),
              "name: My level\nleft: up 3\nright: up 3\nopen: A\nbutton a: hold A\nbutton b: toggle\n"
              "place B on a\nplace L on b\n");
    // Moving a button keeps its letter and links; deleting takes the placed piece first.
    EXPECT_EQ(ed.Move({2, 1}, {1, 1}), "");  // the block leaves button a
    EXPECT_EQ(ed.Move({2, 1}, {1, 1}), "");  // then button a goes under it
    EXPECT_EQ(ed.Delete({3, 1}), "");        // the left base off button b
    EXPECT_EQ(MapOf(ed.Doc()), "##AA##\n#a.bR#\n######\n");
    EXPECT_EQ(KeysOf(ed.Doc()),
              "name: My level\nleft: up 3\nright: up 3\nopen: A\nbutton a: hold A\nbutton b: toggle\n"
              "place B on a\n");
}

TEST(LevelEditor, RefusesWhatTheFormatRefuses) {
    LevelEditor ed(NewDocument(4, 4));
    // Every call below must return a message and change nothing; the copy is compared after the
    // last one, and a refused edit must not leave an undo step either.
    const Document before = ed.Doc();
    EXPECT_EQ(ed.SetHand(true, StartDirection::Up, 100), "length 100 is out of range; use 0 to 99");
    EXPECT_EQ(ed.SetPar(10000), "par 10000 is out of range; use 0 to 9999");
    EXPECT_NE(ed.SetName("a; b").find("';'"), std::string::npos);
    EXPECT_NE(ed.SetName("a\nb").find("line breaks"), std::string::npos);
    EXPECT_NE(ed.Resize(65, 3).find("1 to 64"), std::string::npos);
    // Columns run from 0 to 3 on a board 4 wide, so x = 4 is the first one outside.
    EXPECT_NE(ed.Paint(Tool::Wall, {4, 0}).find("off the board"), std::string::npos);
    EXPECT_NE(ed.Paint(Tool::DoorClosed, {1, 1}, 'B').find("not a door letter"), std::string::npos);
    EXPECT_NE(ed.Link('a', "A").find("no button 'a'"), std::string::npos);
    EXPECT_NE(ed.SetTick(0.0f).find("0.01 to 60"), std::string::npos);
    EXPECT_EQ(ed.Doc(), before);
    EXPECT_FALSE(ed.CanUndo());
    // 26 buttons at most.
    LevelEditor big(NewDocument(30, 3));
    for (int x = 1; x <= 26; ++x) EXPECT_EQ(big.Paint(Tool::HoldButton, {x, 1}), "");
    EXPECT_NE(big.Paint(Tool::HoldButton, {27, 1}).find("all 26"), std::string::npos);
}

TEST(LevelEditor, EveryEditUndoesAndRedoes) {
    LevelEditor ed(NewDocument(8, 5));
    // states[i] holds the document after i edits, with the untouched board at 0, so undo and redo
    // can be checked against exact copies.
    std::vector<Document> states{ed.Doc()};
    // The argument is evaluated before the body runs, so the document pushed here already contains
    // the edit. Each call must add exactly one undo step, or the walk back below falls out of
    // line.
    const auto edit = [&](const std::string& result) {
        EXPECT_EQ(result, "");
        states.push_back(ed.Doc());
    };
    edit(ed.Paint(Tool::LeftBase, {1, 1}));
    edit(ed.Paint(Tool::RightBase, {6, 1}));
    edit(ed.Paint(Tool::ToggleButton, {3, 1}));
    edit(ed.Paint(Tool::DoorClosed, {4, 2}));
    // Relies on the automatic letters: the first button painted is 'a' and the first door 'A'.
    edit(ed.Link('a', "A"));
    edit(ed.SetDoorOpen('A', true));
    edit(ed.SetButtonKind('a', ButtonKind::Hold));
    edit(ed.Move({3, 1}, {3, 2}));
    edit(ed.Delete({4, 2}));
    edit(ed.Resize(10, 6, 1, 0));
    edit(ed.SetHand(false, StartDirection::Left, 7));
    edit(ed.SetName("Mine"));
    edit(ed.SetPar(12));
    edit(ed.SetTick(0.2f));
    // Paints between BeginStroke and EndStroke count as one undo step. Five cells are painted but
    // one state is pushed, so a single Undo has to take all five back.
    ed.BeginStroke();
    for (int x = 2; x <= 6; ++x) EXPECT_EQ(ed.Paint(Tool::Wall, {x, 3}), "");
    ed.EndStroke();
    states.push_back(ed.Doc());
    // Goes from the newest state down to states[0]. The Undo after the loop must fail, which shows
    // that no edit left an extra step behind.
    for (std::size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(ed.Undo());
        EXPECT_EQ(ed.Doc(), states[i - 1]) << "undo to state " << i - 1;
    }
    EXPECT_FALSE(ed.Undo());
    for (std::size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(ed.Redo());
        EXPECT_EQ(ed.Doc(), states[i]) << "redo to state " << i;
    }
    EXPECT_FALSE(ed.Redo());
    // A new edit after an undo drops what could have been redone.
    ed.Undo();
    ed.Paint(Tool::Block, {2, 2});
    EXPECT_FALSE(ed.CanRedo());
}

TEST(EditorValidation, ABrokenLevelSaysWhereAndWhyInTheReadersWords) {
    // One way to break a level: make spoils a fresh board, message is the exact text expected, and
    // cell is the place to point at, or empty when the problem belongs to no single cell.
    struct Case {
        const char* what;
        std::function<void(LevelEditor&)> make;
        std::string message;
        std::optional<engine::CellPos> cell;
    };
    // Gives a case both bases, so that the fault it adds is the one reported, not a missing base.
    const auto bases = [](LevelEditor& ed) {
        ed.Paint(Tool::LeftBase, {1, 1});
        ed.Paint(Tool::RightBase, {5, 1});
    };
    const Case cases[] = {
        {"no left base",
         [](LevelEditor& ed) {
             ed.Paint(Tool::RightBase, {5, 1});
         },
         "no left base; draw L on the map or add 'place L on x'", std::nullopt},
        {"start on a wall",
         [&](LevelEditor& ed) {
             bases(ed);
             // From the base at (1, 1), down leads to (1, 0) in the bottom border. The cell
             // reported is the base, where the hand can be turned, not the wall.
             ed.SetHand(true, StartDirection::Down, 3);
         },
         "the left hand starts at (1, 0), below its base, which is a wall; turn the hand or clear that cell",
         engine::CellPos{1, 1}},
        {"empty name",
         [&](LevelEditor& ed) {
             bases(ed);
             ed.SetName("");
         },
         "the name is empty; write the level's name after 'name:'", std::nullopt},
        {"button drawn twice",
         [&](LevelEditor& ed) {
             bases(ed);
             ed.Paint(Tool::HoldButton, {2, 1});
             Document d = ed.Doc();
             d.At({3, 1}).ch = 'a';
             ed.Reset(d);
         },
         "button 'a' is drawn twice (first at line 8, column 3); a button letter marks one cell",
         engine::CellPos{3, 1}},
        {"block on a door of two cells",
         [&](LevelEditor& ed) {
             bases(ed);
             ed.Paint(Tool::DoorClosed, {3, 2});
             ed.Paint(Tool::DoorClosed, {3, 1});
             // The two door cells touch and so share the letter 'A'. A piece standing on a door is
             // written as "place B on A", which can't say which of the two cells is meant.
             ed.Paint(Tool::Block, {3, 1});
         },
         "door 'A' covers 2 cells, but 'place' needs a letter on one cell only; give that cell a door letter of its "
         "own and list it beside 'A'",
         engine::CellPos{3, 2}},
    };
    for (const Case& c : cases) {
        LevelEditor ed(NewDocument(7, 4));
        c.make(ed);
        const Validation v = Validate(ed.Doc());
        ASSERT_FALSE(v.Ok()) << c.what;
        EXPECT_EQ(v.problem->message, c.message) << c.what;
        // Compares optionals, so a case without a cell also fails if the problem names one.
        EXPECT_EQ(v.problem->cell, c.cell) << c.what << ": " << Describe(*v.problem);
    }
}

TEST(EditorStorage, SavesOrdinaryLevelFilesAndAutosavesBrokenOnes) {
    const fs::path dir = fs::path(testing::TempDir()) / "editor_storage";
    // The names of damaged autosaves checked at the end depend on what is already in the folder,
    // so it has to start empty.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const auto file = halfway::LoadLevelFile(HALFWAY_SOURCE_DIR "/levels/08-cut.level");
    ASSERT_TRUE(file);
    const Document doc = FromLevel(*file.level);
    // SaveLevelFile and WriteAutosave return something that tests true on failure, hence the
    // inverted checks.
    ASSERT_FALSE(SaveLevelFile(doc, dir / "cut.level"));
    const auto again = halfway::LoadLevelFile(dir / "cut.level");
    ASSERT_TRUE(again) << again.error;
    EXPECT_EQ(FromLevel(*again.level), doc);
    // The position pins the message's form: the whole path, then ": ", two characters, then
    // "cannot open".
    EXPECT_EQ(LoadLevelDocument(dir / "nope.level").error.find("cannot open"),
              std::string(dir / "nope.level").size() + 2);

    // A level the reader refuses still comes back from the autosave, and
    // from its level file, whole.
    LevelEditor ed(doc);
    // The wall removes the only left base, which breaks the level, and the block on button 'a'
    // adds a piece that is kept in a "place" line. Both must survive saving and loading.
    ed.Paint(Tool::Wall, *doc.Find('L'));
    ed.Paint(Tool::Block, *doc.Find('a'));
    ASSERT_FALSE(Validate(ed.Doc()).Ok());
    // Saving does not require a valid level, so unfinished work can be written to an ordinary
    // level file.
    ASSERT_FALSE(SaveLevelFile(ed.Doc(), dir / "unfinished.level"));
    const LoadedDocument unfinished = LoadLevelDocument(dir / "unfinished.level");
    ASSERT_TRUE(unfinished.doc) << unfinished.error;
    EXPECT_EQ(*unfinished.doc, ed.Doc());
    // For text that still fits a document, the reader's complaint comes in unfinished beside the
    // document; text that doesn't, such as the unknown key below, gives error instead.
    EXPECT_NE(unfinished.unfinished.find("no left base"), std::string::npos) << unfinished.unfinished;
    test::Spit(dir / "garbled.level", "name: x\ncolour: red\nmap:\n#\n");
    EXPECT_NE(LoadLevelDocument(dir / "garbled.level").error.find("unknown key 'colour'"), std::string::npos);
    ASSERT_FALSE(WriteAutosave({ed.Doc(), "cut.level"}, dir));
    std::string error;
    const auto restored = ReadAutosave(dir, error);
    ASSERT_TRUE(restored) << error;
    EXPECT_EQ(restored->doc, ed.Doc());
    EXPECT_EQ(restored->file, "cut.level");

    // A damaged one is moved aside, never over an earlier one.
    for (const char* bad : {"{", R"({"format": 1, "file": "", "name": "x", "open": "", "rows": ["#%#"]})"}) {
        test::Spit(AutosavePath(dir), bad);
        // A failed read moves the file away, so the second round writes a new autosave and its
        // damaged copy has to take the name ending in "-2".
        EXPECT_FALSE(ReadAutosave(dir, error));
        EXPECT_NE(error.find("moved it to"), std::string::npos) << error;
    }
    EXPECT_TRUE(fs::exists(dir / "editor-autosave.json.corrupt"));
    EXPECT_TRUE(fs::exists(dir / "editor-autosave.json.corrupt-2"));
    EXPECT_FALSE(ReadAutosave(dir, error));  // none left: nothing to restore
}

}  // namespace
