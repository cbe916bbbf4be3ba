#include "level_format/level_list.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "common/files.h"
#include "common/temp_folder.h"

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

namespace {

// A scratch folder holding levels/ (the list's folder) and, beside it, a
// file that must stay out of reach.
class LevelListFolder : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(levels_ / "sub");
        test::Spit(levels_ / "one.level", "one");
        test::Spit(levels_ / "two.level", "two");
        test::Spit(root_ / "secret.txt", "TOP SECRET LINE\n");
    }
    test::TempFolder folder_{"halfway-list"};
    const fs::path root_ = folder_.path();
    const fs::path levels_ = root_ / "levels";
};

}  // namespace

// Every alias of one file is the same level: listing it twice is refused
// however the second name reaches it.
TEST_F(LevelListFolder, AnAliasOfAListedFileIsADuplicate) {
    fs::create_symlink("one.level", levels_ / "link.level");
    fs::create_hard_link(levels_ / "one.level", levels_ / "hard.level");
    fs::create_directory_symlink("..", levels_ / "sub/up");
    struct Case {
        const char* text;
        const char* want;
    };
    for (const Case& c : {
             Case{"one.level\nlink.level\n", "levels.txt:2:1: 'link.level' is listed twice (first on line 1)"},
             Case{"link.level\none.level\n", "levels.txt:2:1: 'one.level' is listed twice (first on line 1)"},
             Case{"one.level\nhard.level\n", "levels.txt:2:1: 'hard.level' is listed twice (first on line 1)"},
             Case{"one.level\n./one.level\n", "levels.txt:2:1: './one.level' is listed twice (first on line 1)"},
             Case{"two.level\none.level\nsub/up/one.level\n",
                  "levels.txt:3:1: 'sub/up/one.level' is listed twice (first on line 2)"},
         }) {
        const auto r = ParseLevelList(c.text, "levels.txt", levels_);
        EXPECT_FALSE(r) << c.text;
        EXPECT_EQ(r.error, std::string(c.want) + "; a level is played once") << c.text;
    }
    // A link to a file inside, listed once, is that file.
    const auto once = ParseLevelList("link.level\ntwo.level\n", "levels.txt", levels_);
    ASSERT_TRUE(once) << once.error;
    EXPECT_EQ(once.levels.size(), 2u);
}

// A link out of the folder is refused without naming or reading its target.
TEST_F(LevelListFolder, ALinkLeadingOutOfTheFolderIsRefusedWithoutShowingItsTarget) {
    fs::create_symlink(root_ / "secret.txt", levels_ / "evil.level");
    fs::create_symlink("../../secret.txt", levels_ / "sub/relative.level");
    fs::create_directory_symlink(root_, levels_ / "outside");
    for (const char* name : {"evil.level", "sub/relative.level", "outside/secret.txt"}) {
        test::Spit(levels_ / "levels.txt", std::string("one.level\n") + name + "\n");
        const auto r = halfway::LoadLevelList(levels_ / "levels.txt");
        EXPECT_FALSE(r) << name;
        EXPECT_EQ(r.error, (levels_ / "levels.txt").string() + ":2:1: '" + name +
                               "' is a link that leads out of the folder of this list; put the level file itself in "
                               "that folder");
        EXPECT_EQ(r.error.find("secret.txt", r.error.find("' is a link")), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find("TOP SECRET"), std::string::npos) << r.error;
    }
}

// The duplicate check looks each file up instead of comparing it with every
// earlier one: 100,000 entries once took over a minute. The bound only
// catches a return to that; it is no speed claim.
TEST_F(LevelListFolder, AHundredThousandEntriesAreCheckedQuickly) {
    constexpr int kEntries = 100'000;
    std::string text;
    text.reserve(kEntries * 12);
    for (int i = 0; i < kEntries; ++i) {
        const std::string name = std::to_string(i);
        ::close(::open((levels_ / "sub" / name).c_str(), O_CREAT | O_WRONLY, 0644));  // empty: not read here
        text += "sub/" + name + "\n";
    }
    text += "./sub/0\n";
    const auto start = std::chrono::steady_clock::now();
    const auto r = ParseLevelList(text, "levels.txt", levels_);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(r.error, "levels.txt:100001:1: './sub/0' is listed twice (first on line 1); a level is played once");
    EXPECT_LT(seconds, 60.0) << "100,000 entries checked";
}
