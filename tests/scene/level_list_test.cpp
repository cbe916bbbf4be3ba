/*
 * Feeds list texts to ParseLevelList and checks both outcomes: entries with name, path and line
 * number, or an error that starts with the list's name, line and column and comes with no levels.
 * The names are looked up in a fixture folder on disk, because an entry has to exist there as a
 * file. The last test goes through LoadLevelList instead, for a list that cannot be opened.
 */
#include "scene/level_list.h"

#include <gtest/gtest.h>

#include <string>

using halfway::LevelListEntry;
using halfway::ParseLevelList;

namespace {

namespace fs = std::filesystem;

// one.level, two.level and sub/three.level; their contents do not matter here.
const fs::path kFolder = HALFWAY_SOURCE_DIR "/tests/fixtures/levels/list";

}  // namespace

TEST(LevelList, NamesFilesInPlayOrderSkippingBlankAndCommentLines) {
    const auto r = ParseLevelList(
        "\xEF\xBB\xBF; first the easy ones\r\n"
        "two.level\r\n"
        "\r\n"
        "   ; indented comment\n"
        "\t sub/three.level  \n"
        "./one.level",
        "levels.txt", kFolder);
    ASSERT_TRUE(r) << r.error;
    const std::vector<LevelListEntry> want = {
        {"two.level", kFolder / "two.level", 2},
        {"sub/three.level", kFolder / "sub/three.level", 5},
        {"./one.level", kFolder / "one.level", 6},
    };
    EXPECT_EQ(r.levels, want);
}

TEST(LevelList, RefusesBadEntriesAtTheirLineAndColumn) {
    struct Case {
        std::string text;
        std::string want;  // the start of the error
    };
    // Columns count from 1, after any indent: two spaces put 'nine.level' at column 3. Repeats are
    // found by the file meant, not the spelling, so './one.level' clashes with 'one.level'. A
    // semicolon opens a comment only at the start of a line; later on it is part of the name.
    const Case cases[] = {
        {"one.level\n  nine.level\n", "levels.txt:2:3: level file 'nine.level' not found in "},
        {"one.level\ntwo.level\n./one.level\n", "levels.txt:3:1: './one.level' is listed twice (first on line 1)"},
        {"sub/three.level\nsub/../sub/three.level\n", "levels.txt:2:1: 'sub/../sub/three.level' is listed twice"},
        {"one.level\n /etc/passwd\n", "levels.txt:2:2: '/etc/passwd' is an absolute path"},
        {"../list/one.level\n", "levels.txt:1:1: '../list/one.level' leaves the folder of this list"},
        {"sub/../../x.level\n", "levels.txt:1:1: 'sub/../../x.level' leaves the folder"},
        {"sub\n", "levels.txt:1:1: 'sub' is not a file"},
        {"one.level ; the first\n", "levels.txt:1:1: level file 'one.level ; the first' not found"},
        {"one\x01.level\n", "levels.txt:1:4: control character U+0001"},
        {"one.level\n\xFF\n", "levels.txt:2:1: byte 0xFF is not valid UTF-8"},
        {"", "levels.txt:1:1: the list names no level"},
        {"; nothing yet\n\n   \n", "levels.txt:1:1: the list names no level"},
    };
    for (const Case& c : cases) {
        const auto r = ParseLevelList(c.text, "levels.txt", kFolder);
        EXPECT_FALSE(r) << c.text;
        EXPECT_TRUE(r.levels.empty());
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test and the rest of the message is free to vary.
        EXPECT_EQ(r.error.rfind(c.want, 0), 0u) << "want " << c.want << "\n  got " << r.error;
    }
}

// The shipped levels themselves are held to their rules in shipped_levels_test.cpp.
TEST(LevelList, AListThatCannotBeReadIsRefusedByName) {
    const auto missing = halfway::LoadLevelList(kFolder / "levels.txt");
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.error.rfind((kFolder / "levels.txt").string() + ": cannot open the file", 0), 0u)
        << missing.error;
}
