/*
 * Checks that level text becomes the right LevelData or an error that names its place. Most tests
 * build a level in memory, often from Text or kSmall, and hand it to ParseLevel; LoadLevelFile is
 * used for the worked example and for paths that cannot be read. A result is tested as a bool
 * first: when true its level is read, when false its error, which for parsed text starts with file
 * name, line and column. Refusals go through Error, whole-level comparisons print through PrintTo,
 * and the mutated inputs go through ExpectConsistent. Cells count x from the left and y from the
 * bottom row, although rows are written top first.
 */
#include "level_format/level_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <string_view>

using engine::CellPos;
using halfway::ButtonKind;
using halfway::LevelData;
using halfway::ParseLevel;
using halfway::StartDirection;

namespace halfway {
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LevelData; in the unnamed namespace below it would not be found and a failed comparison would
// lose its readable dump.
void PrintTo(const LevelData& level, std::ostream* os) { *os << "\n" << Describe(level); }
}  // namespace halfway

namespace {

// The macro must expand to a string literal, because the two pieces are joined at compile time.
const std::string kFixtures = HALFWAY_SOURCE_DIR "/tests/fixtures/levels";

// The break follows every line, the last one included, so a text without a final break has to be
// cut afterwards, as the spacing test does with substr.
std::string Text(std::initializer_list<std::string_view> lines, std::string_view lineBreak = "\n") {
    std::string out;
    for (auto l : lines) out.append(l).append(lineBreak);
    return out;
}

// The smallest useful level: both hands start facing up into the top row.
const std::string kSmall = Text({
    "name: t",
    "left: up 1",
    "right: up 1",
    "map:",
    "#...#",
    "#L.R#",
    "#####",
});

// A text that loads gives "(loaded)", which can match no expected error prefix, so a mistake that
// slips through shows up as a plain mismatch instead of an empty string.
std::string Error(const std::string& text) {
    const auto r = ParseLevel(text, "t.level");
    return r ? "(loaded)" : r.error;
}

// Both upper bounds are exclusive: in a 5 by 4 map, (4, 3) is the last cell inside and (5, 3) is
// already out. Negative values need their own check, since a hand facing down from row 0 would
// start at y = -1.
bool InsideMap(const LevelData& l, CellPos c) { return c.x >= 0 && c.y >= 0 && c.x < l.width && c.y < l.height; }

// What every loaded level promises, whatever the input was.
void ExpectConsistent(const LevelData& l) {
    // ASSERT here leaves only this helper, not the test that called it, so a bad size skips the
    // cell checks below while the caller goes on to its next input.
    ASSERT_GE(l.width, 1);
    ASSERT_GE(l.height, 1);
    ASSERT_LE(l.width, 64);
    ASSERT_LE(l.height, 64);
    // The braces hold pointers, so the three vectors are walked without being copied.
    for (const auto* list : {&l.walls, &l.blocks, &l.cutOffHands})
        for (CellPos c : *list) EXPECT_TRUE(InsideMap(l, c));
    for (const auto& d : l.doors) EXPECT_TRUE(InsideMap(l, d.cell));
    for (const auto& b : l.buttons) {
        EXPECT_TRUE(InsideMap(l, b.cell));
        // Doors are checked again through the buttons, because each button carries its own copy of
        // the cells it drives and those could disagree with the door list.
        for (CellPos c : b.doorCells) EXPECT_TRUE(InsideMap(l, c));
    }
    EXPECT_TRUE(InsideMap(l, l.left.base));
    EXPECT_TRUE(InsideMap(l, l.right.base));
    // A base inside the map is not enough: the cell the hand starts in must be inside too. A base
    // in the top row that faces up has to be refused while parsing, never returned as a level.
    EXPECT_TRUE(InsideMap(l, halfway::FirstCell(l.left)));
    EXPECT_TRUE(InsideMap(l, halfway::FirstCell(l.right)));
    EXPECT_LE(l.left.maxLength, 99);
    EXPECT_GE(l.left.maxLength, 0);
}

}  // namespace

// Builds the expected level by hand and compares it whole. The lists are order-sensitive: pieces
// come in reading order, top row first and left to right, while a button's doors follow the order
// of its letters.
TEST(LevelFile, WorkedExampleGivesEveryCellItsPlaceAndButtonsTheirDoorsInOrder) {
    const std::string path = kFixtures + "/worked-example.level";
    const auto r = halfway::LoadLevelFile(path);
    ASSERT_TRUE(r) << r.error;

    LevelData want;
    // The file name is the path just as it was passed to the loader, with the fixture folder in
    // front.
    want.fileName = path;
    want.name = "门";
    want.left = {StartDirection::Up, 4, {2, 1}};
    want.right = {StartDirection::Up, 4, {7, 1}};
    want.tickDuration = 0.2f;
    want.width = 10;
    want.height = 5;
    // Five rows put the top one at y = 4, so reading order runs from y = 4 down to y = 0. The side
    // walls of rows 3, 2 and 1 go in between the two full rows, and sorting them by x or by
    // ascending y would fail the comparison.
    for (int x = 0; x < 10; ++x) want.walls.push_back({x, 4});
    want.walls.insert(want.walls.end(), {{0, 3}, {9, 3}, {0, 2}, {9, 2}, {0, 1}, {9, 1}});
    for (int x = 0; x < 10; ++x) want.walls.push_back({x, 0});
    // The block shares cell (6, 1) with button b below: placing a piece on a letter adds the piece
    // and keeps the button.
    want.blocks = {{6, 1}};  // placed on button b
    want.cutOffHands = {{7, 3}};
    // Door A covers two cells and so has two entries, with C between them because (5, 3) is read
    // before (3, 2). The last field is whether the door starts open.
    want.doors = {{{3, 3}, 'A', false}, {{5, 3}, 'C', true}, {{3, 2}, 'A', false}};
    // Button b lists "CA", so C's cell (5, 3) comes first and then A's cells in reading order, (3,
    // 3) and (3, 2). Sorting the letters or the cells would lose the order written in the file.
    want.buttons = {
        {'a', ButtonKind::Hold, {4, 1}, "A", {{3, 3}, {3, 2}}},
        {'b', ButtonKind::Toggle, {6, 1}, "CA", {{5, 3}, {3, 3}, {3, 2}}},
    };
    EXPECT_EQ(*r.level, want);
}

// The width is that of the longest row and the row count sets y. L stands in the second of four
// rows, so y = 4 - 1 - 1 = 2, and the two spaces in the third row are cells of their own, which
// puts R at x = 4.
TEST(LevelFile, RowsCountFromTheBottomAndShortRowsArePaddedWithEmptyCells) {
    const auto r = ParseLevel(Text({
                                  "name: ragged",
                                  "left: down 0",
                                  "right: up 99",
                                  "map:",
                                  "####",
                                  "#L",
                                  "#.  R",
                                  "###",
                              }),
                              "t.level");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.level->width, 5);
    EXPECT_EQ(r.level->height, 4);
    EXPECT_EQ(r.level->left.base, (CellPos{1, 2}));
    EXPECT_EQ(r.level->right.base, (CellPos{4, 1}));
    EXPECT_EQ(r.level->right.maxLength, 99);
    // Padding adds no walls: the row "#L" is filled up to five cells but gives only (0, 2), and
    // "####" leaves (4, 3) empty.
    EXPECT_EQ(r.level->walls,
              (std::vector<CellPos>{{0, 3}, {1, 3}, {2, 3}, {3, 3}, {0, 2}, {0, 1}, {0, 0}, {1, 0}, {2, 0}}));
    // A missing tick stays unset instead of turning into a default number, so whoever uses the
    // level can tell the two apart.
    EXPECT_FALSE(r.level->tickDuration);
    EXPECT_TRUE(r.level->doors.empty());
    EXPECT_TRUE(r.level->buttons.empty());
}

// Each variant spells kSmall differently and must compare equal to it, so nothing about the
// spelling may leak into LevelData. Passing the same file name to every call matters, as it is
// meant to be no source of difference.
TEST(LevelFile, SpacingCommentsKeyOrderAndLineEndingsDoNotChangeTheLevel) {
    const auto base = ParseLevel(kSmall, "t.level");
    const std::string crlf = Text({"name: t", "left: up 1", "right: up 1", "map:", "#...#", "#L.R#", "#####"}, "\r\n");
    ASSERT_TRUE(base) << base.error;
    // Together these pin down that blanks around keys, colons and values are dropped, a semicolon
    // starts a comment above the map, keys come in any order, "01" is 1, blank lines after the
    // last row add no rows, and a leading byte order mark is skipped. The cut CRLF text ends in a
    // lone '\r', which must count as a line end and not as a control character.
    const std::string variants[] = {
        Text({"name:t", "left:up 1", "right:up 1", "map:", "#...#", "#L.R#", "#####"}),
        Text({"  name :\tt  ; trailing", "\tleft\t:\tup\t1;c", "right :  up   1   ", "map: ; rows follow", "#...#",
              "#L.R#", "#####"}),
        Text({"; header", "", "right: up 1", "   ; indented comment", "left: up 1", "name: t", "", "map:", "#...#",
              "#L.R#", "#####"}),
        Text({"name: t", "left: up 01", "right: up 1", "map:", "#...#", "#L.R#", "#####"}),
        Text({"name: t", "left: up 1", "right: up 1", "map:", "#...#", "#L.R#", "#####", "", "   ", "\t", ""}),
        "\xEF\xBB\xBF" + kSmall,
        crlf,
        crlf.substr(0, crlf.size() - 1),      // a CRLF file cut after its last '\r'
        kSmall.substr(0, kSmall.size() - 1),  // no final line break
    };
    for (const auto& text : variants) {
        const auto r = ParseLevel(text, "t.level");
        ASSERT_TRUE(r) << r.error << "\n" << text;
        EXPECT_EQ(*r.level, *base.level) << text;
    }
    // The name is the whole rest of the line, spaces and colons included.
    const auto named = ParseLevel(Text({"name:  A: b c  ", "left: up 1", "right: up 1", "map:", "#...", "#L.R"}), "x");
    ASSERT_TRUE(named) << named.error;
    EXPECT_EQ(named.level->name, "A: b c");
}

// Par is optional, and a par of 0 is a value in its own right, distinct from no par line at all.
// "0012" must read as decimal 12; taken as octal it would be 10.
TEST(LevelFile, ParIsKeptAsAWholeNumberWhenGiven) {
    struct Case {
        std::string_view line;
        std::optional<int> par;
    };
    const Case cases[] = {
        {"", std::nullopt}, {"par: 0", 0}, {"par: 9999", 9999}, {"par:0012", 12}, {"  par :\t7 ; the best", 7},
    };
    for (const Case& c : cases) {
        // The line goes ahead of every other key, and an empty one becomes a blank first line,
        // which must be harmless too.
        const auto r = ParseLevel(std::string(c.line) + "\n" + kSmall, "t.level");
        ASSERT_TRUE(r) << r.error << "\n" << c.line;
        EXPECT_EQ(r.level->par, c.par) << c.line;
    }
}

// The map draws neither L nor R, so both bases come from place lines alone. The place lines are
// written in a different order from the map, which shows that the resulting lists follow the map
// and not the header.
TEST(LevelFile, PlacedPiecesCountAsBasesAndBlocksAndKeepReadingOrder) {
    const auto r = ParseLevel(Text({
                                  "name: p",
                                  "left: right 2",
                                  "right: up 2",
                                  "open: D",
                                  "button a: toggle",
                                  "button b: hold D",
                                  "place L on a",
                                  "place H on b",
                                  "place B on D",
                                  "place R on E",
                                  "map:",
                                  "B.....",
                                  "a.b.DE",
                                  "B.....",
                              }),
                              "t.level");
    ASSERT_TRUE(r) << r.error;
    const LevelData& l = *r.level;
    EXPECT_EQ(l.left.base, (CellPos{0, 1}));
    EXPECT_EQ(l.right.base, (CellPos{5, 1}));
    // Three rows put the drawn blocks at (0, 2) and (0, 0). The one placed on D at (4, 1) must
    // land between them, not at the end, so placed and drawn pieces are merged by position.
    EXPECT_EQ(l.blocks, (std::vector<CellPos>{{0, 2}, {4, 1}, {0, 0}}));
    EXPECT_EQ(l.cutOffHands, (std::vector<CellPos>{{2, 1}}));
    ASSERT_EQ(l.buttons.size(), 2u);
    EXPECT_TRUE(l.buttons[0].doorCells.empty()) << "a button may drive no door";
    EXPECT_EQ(l.buttons[1].doorCells, (std::vector<CellPos>{{4, 1}}));
    // D keeps its door entry, open as listed, although a block stands on it, and E starts shut
    // because the open line does not name it, even with the right base on top.
    EXPECT_EQ(l.doors, (std::vector<halfway::DoorCell>{{{4, 1}, 'D', true}, {{5, 1}, 'E', false}}));
}

// Each case is a whole file, so its line and column can be read off the case.
TEST(LevelFile, RefusesMistakesAtTheirLineAndColumnWithAFix) {
    // The text is parsed whole, the place must match exactly, and the message need only contain
    // the given fragment, so wording around it can change without touching the case.
    struct Case {
        std::string text;
        std::string where;  // "LINE:COL"
        std::string says;
    };
    // Used by the cases that lack a required key. The error points at the "map:" line, where the
    // header ends: after two key lines that is 3:1.
    const std::string map = "map:\n#...#\n#L.R#\n#####\n";
    // Many cases hold just the faulty line, with no map at all, so a mistake in a line has to be
    // reported before any missing key. Columns start at 1 and count characters, not bytes: after
    // "name: " and three wide characters the next column is 10. A missing value is placed just
    // past the end of the text, as in "left: up" at 1:9. A hand that starts on a bad cell is
    // reported at its direction word, not on the map. The byte order mark sits in a literal of its
    // own because "\xBFc" would read the c as another hex digit.
    const Case cases[] = {
        // Keys.
        {"name: t\ncolour: red\nleft: up 1\nright: up 1\n" + map, "2:1", "unknown key 'colour'"},
        {"#####\n", "1:1", "a map row before 'map:'"},
        {": t\n", "1:1", "no key before it"},
        {"name t\n", "1:6", "expected ':' after 'name'"},
        {"name:\n", "1:6", "the name is empty"},
        {"name: t\nname: u\n", "2:1", "a second 'name' line (the first is line 1)"},
        {"name: t\ntick: 1\nleft: up 1\n  tick: 2\n", "4:3", "a second 'tick' line (the first is line 2)"},
        {"open: A\nopen: C\n", "2:1", "a second 'open' line"},
        {"left: up 1\nleft: up 1\n", "2:1", "a second 'left' line"},
        {"map: ##\n", "1:6", "unexpected '##' after 'map:'"},
        {"name: t\x01x\n", "1:8", "control character U+0001"},
        {"name: t\rx\n", "1:8", "control character U+000D"},
        {"name: 第一步\x02\n", "1:10", "control character U+0002"},  // columns count characters
        // Hands.
        {"left: north 3\n", "1:7", "unknown direction 'north'; use up, down, left or right"},
        {"left: up\n", "1:9", "'left' needs a start direction and a length"},
        {"right:\n", "1:7", "'right' needs a start direction and a length"},
        {"left: up x\n", "1:10", "length 'x' is not a number"},
        {"left: up 3.5\n", "1:10", "length '3.5' is not a number"},
        {"left: up +3\n", "1:10", "not a number"},
        {"left: up 100\n", "1:10", "length 100 is out of range; use 0 to 99"},
        {"left: up 99999999999999999999\n", "1:10", "out of range"},
        {"left: up -1\n", "1:10", "length -1 is out of range"},
        {"left: up 3 4\n", "1:12", "unexpected '4' after the length"},
        // Tick.
        {"tick: 0\n", "1:7", "tick '0' is not a positive number"},
        {"tick: 0.000\n", "1:7", "not a positive number"},
        {"tick: -1\n", "1:7", "not a positive number"},
        {"tick: fast\n", "1:7", "not a positive number"},
        {"tick: inf\n", "1:7", "not a positive number"},
        {"tick: nan\n", "1:7", "not a positive number"},
        {"tick: 1.2.3\n", "1:7", "not a positive number"},
        {"tick: 1e999\n", "1:7", "not a positive number"},
        {"tick: " + std::string(400, '9') + "\n", "1:7", "not a positive number"},
        {"tick:\n", "1:6", "'tick' needs the seconds per step"},
        {"tick: 0.5 1\n", "1:11", "unexpected '1' after the tick"},
        // Par.
        {"par:\n", "1:5", "'par' needs the fewest steps that solve the level"},
        {"par: x\n", "1:6", "par 'x' is not a number; write a whole number from 0 to 9999"},
        {"par: 3.5\n", "1:6", "par '3.5' is not a number"},
        {"par: +3\n", "1:6", "not a number"},
        {"par: -1\n", "1:6", "par -1 is out of range; use 0 to 9999"},
        {"par: 10000\n", "1:6", "par 10000 is out of range"},
        {"par: 99999999999999999999\n", "1:6", "out of range"},
        {"par: 12 13\n", "1:9", "unexpected '13' after the par"},
        {"name: t\npar: 4\n par: 4\n", "3:2", "a second 'par' line (the first is line 2)"},
        // Open and buttons, as written.
        {"open:\n", "1:6", "'open' lists no doors"},
        {"open: A b\n", "1:9", "'b' in 'open' is not a door letter"},
        {"open: AC\n", "1:7", "'AC' in 'open' is not a door letter"},
        {"open: A H\n", "1:9", "'H' in 'open' is not a door letter"},
        {"open: A C A\n", "1:11", "door 'A' is listed twice in 'open'"},
        {"button: hold\n", "1:7", "'button' needs its letter"},
        {"button A: hold\n", "1:8", "'A' is not a button letter"},
        {"button ab: hold\n", "1:8", "'ab' is not a button letter"},
        {"button a hold\n", "1:10", "expected ':' after 'button x'"},
        {"button a:\n", "1:10", "button 'a' needs a kind, hold or toggle"},
        {"button a: push A\n", "1:11", "unknown button kind 'push'; use hold or toggle"},
        {"button a: hold A a\n", "1:18", "'a' in button 'a' is not a door letter"},
        {"button a: hold A A\n", "1:18", "door 'A' is listed twice for button 'a'"},
        {"button a: hold\n button  a : toggle\n", "2:10", "button 'a' is defined twice (first on line 1)"},
        // Place, as written.
        {"place B a\n", "1:7", "write 'place X on y'"},
        {"place\n", "1:6", "write 'place X on y'"},
        {"place: B on a\n", "1:6", "write 'place X on y'"},
        {"place Q on a\n", "1:7", "cannot place 'Q'; only B, H, L or R"},
        {"place B on B\n", "1:12", "'B' is not a button or door letter"},
        {"place B on 1\n", "1:12", "'1' is not a button or door letter"},
        {"place B on a\nplace H on a\n", "2:12", "a piece is already placed on 'a' (line 1)"},
        // Required keys.
        {"", "1:1", "no 'map:' line"},
        {"name: t\nleft: up 1\n", "2:1", "no 'map:' line"},
        {"left: up 1\nright: up 1\n" + map, "3:1", "no 'name:' line"},
        {"name: t\nright: up 1\n" + map, "3:1", "no 'left:' line"},
        {"name: t\nleft: up 1\n" + map, "3:1", "no 'right:' line"},
        // The map.
        {"name: t\nleft: up 1\nright: up 1\nmap:\n", "4:1", "the map is empty"},
        {"name: t\nleft: up 1\nright: up 1\nmap:\n\n  \n", "4:1", "the map is empty"},
        {"name: t\nleft: up 1\nright: up 1\nmap:\n#.%.#\n#L.R#\n", "5:3", "unknown character '%' in the map"},
        {"name: t\nleft: up 1\nright: up 1\nmap:\n#.;.#\n#L.R#\n", "5:3", "unknown character ';' in the map"},
        {"name: t\nleft: up 1\nright: up 1\nmap:\n#中.#\n#L.R#\n", "5:2", "unknown character '中' in the map"},
        {"name: t\nleft: up 1\nright: up 1\nmap:\n#.\t.#\n#L.R#\n", "5:3", "a tab in the map"},
        {"name: t\nleft: up 1\nright: up 1\nmap:\n#...\x7F\n#L.R#\n", "5:5", "control character U+007F in the map"},
        {"name: t\nleft: up 1\nright: up 1\nmap:\n#L.R#\n  tick: 0.5\n", "6:3", "a key line below the map"},
        {"name: t\nleft: up 1\nright: up 1\nmap:\n#L.R#\nbutton a: hold\n", "6:1", "a key line below the map"},
        {"name: t\nleft: up 1\nright: up 1\nmap:\nmap:\n", "5:1", "a key line below the map"},
        // Buttons and doors against the map.
        {"name: t\nleft: up 1\nright: up 1\nbutton a: hold\nmap:\n#...#\n#LaRa\n", "7:5",
         "button 'a' is drawn twice (first at line 7, column 3)"},
        {"name: t\nleft: up 1\nright: up 1\nmap:\n#...#\n#LaR#\n", "6:3", "button 'a' has no 'button a:' line"},
        {"name: t\nleft: up 1\nright: up 1\nbutton a: hold\nbutton b: hold\nmap:\n#...#\n#LaR#\n", "5:8",
         "button 'b' is not on the map"},
        {"name: t\nleft: up 1\nright: up 1\nbutton a: hold A C\nmap:\n#.A.#\n#LaR#\n", "4:18",
         "door 'C' of button 'a' is not on the map"},
        {"name: t\nleft: up 1\nright: up 1\nopen: A C\nmap:\n#.A.#\n#L.R#\n", "4:9", "door 'C' in 'open' is not on"},
        {"name: t\nleft: up 1\nright: up 1\nplace B on a\nmap:\n#...#\n#L.R#\n", "4:12",
         "'place' target 'a' is not on the map"},
        {"name: t\nleft: up 1\nright: up 1\nplace B on A\nmap:\n#A.A#\n#L.R#\n", "4:12",
         "door 'A' covers 2 cells, but 'place' needs a letter on one cell only"},
        // Bases.
        {"name: t\nleft: up 1\nright: up 1\nmap:\n#...#\n#..R#\n", "4:1", "no left base; draw L on the map"},
        {"name: t\nleft: up 1\nright: up 1\nmap:\n#...#\n#L..#\n", "4:1", "no right base"},
        {"name: t\nleft: up 1\nright: up 1\nmap:\n#...#\n#LLR#\n", "6:3",
         "a second left base (the first is at line 6, column 2)"},
        {"name: t\nleft: up 1\nright: up 1\nplace R on A\nmap:\n#...A\n#L.R#\n", "7:4",
         "a second right base (the first is at line 4, column 7)"},
        // First cells.
        {"name: t\nleft: up 1\nright: up 1\nmap:\n##..#\n#L.R#\n", "2:7",
         "the left hand starts at (1, 1), above its base, which is a wall"},
        {"name: t\nleft: up 1\nright: down 1\nmap:\n#...#\n#L.R#\n", "3:8",
         "the right hand starts at (3, -1), below its base, which is off the map"},
        {"name: t\nleft: left 1\nright: up 1\nmap:\nL..\n..R\n", "2:7", "(-1, 1), left of its base, which is off"},
        {"name: t\nleft: up 1\nright: right 1\nmap:\n#...\n#L.R\n", "3:8", "(4, 0), right of its base, which is off"},
        {"name: t\nleft: up 1\nright: up 1\nmap:\n#..R\n#L..\n", "3:8", "(3, 2), above its base, which is off"},
        {"name: t\nleft: up 1\nright: up 1\nmap:\n#B.H#\n#L.R#\n", "2:7", "which is a block"},
        {"name: t\nleft: right 1\nright: up 1\nmap:\n#..H#\n#L.R#\n", "3:8", "which is a cut-off hand"},
        {"name: t\nleft: right 1\nright: up 1\nbutton a: hold\nplace B on a\nmap:\n#...#\n#LaR#\n", "2:7",
         "(2, 0), right of its base, which is a block"},
        {"name: t\nleft: right 1\nright: up 1\nmap:\n#...#\n#LR.#\n", "2:7", "which is the right base"},
        {"name: t\nleft: up 1\nright: left 1\nmap:\n#...#\n#LR.#\n", "3:8", "which is the left base"},
        // A byte order mark is not a column.
        {"\xEF\xBB\xBF"
         "colour: red\n",
         "1:1", "unknown key"},
    };
    for (const Case& c : cases) {
        const std::string error = Error(c.text);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // starts-with test. The closing ": " in the prefix keeps an expected column 1 from
        // matching column 10.
        EXPECT_EQ(error.rfind("t.level:" + c.where + ": ", 0), 0u) << "want " << c.where << "\n  got " << error << "\n"
                                                                   << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << "want '" << c.says << "'\n  got " << error;
    }
}

TEST(LevelFile, InvalidUtf8IsRefusedAtItsFirstBadByte) {
    struct Case {
        std::string text;
        std::string want;
    };
    const Case cases[] = {
        {"name: \xFF\n", "t.level:1:7: byte 0xFF is not valid UTF-8"},
        {"name: 第\x80\n", "t.level:1:8: byte 0x80"},                    // stray continuation, after a wide character
        {"name: \xC0\xAF\n", "t.level:1:7: byte 0xC0"},                  // overlong '/'
        {"name: \xED\xA0\x80\n", "t.level:1:7: byte 0xED"},              // surrogate
        {"name: \xF4\x90\x80\x80\n", "t.level:1:7: byte 0xF4"},          // past U+10FFFF
        {"name: \xE7\xAC", "t.level:1:7: byte 0xE7"},                    // cut short by the end of the file
        {"name: \xE7\xACx\n", "t.level:1:7: byte 0xE7"},                 // cut short by a plain character
        {"name: t\r\nleft: up 1\r\n ab\xFE", "t.level:3:4: byte 0xFE"},  // CRLF lines count once
        {"\xEF\xBB\xBF\xFF", "t.level:1:1: byte 0xFF"},                  // after a byte order mark
        {"\xEF\xBB", "t.level:1:1: byte 0xEF"},                          // half a byte order mark
        {kSmall + "#\xC3", "t.level:8:2: byte 0xC3"},                    // inside the map
    };
    for (const Case& c : cases) EXPECT_EQ(Error(c.text).rfind(c.want, 0), 0u) << Error(c.text);
}

TEST(LevelFile, MapMayBe64By64AndNoLarger) {
    // Fills height - 1 rows with empty cells and puts both bases in the bottom row. The width must
    // be at least 2 to hold L and R, and the height at least 2 because both hands start in the
    // cell above.
    const auto level = [](int width, int height) {
        std::string text = "name: big\nleft: up 1\nright: up 1\nmap:\n";
        for (int y = 0; y < height - 1; ++y) text += std::string(static_cast<std::size_t>(width), '.') + "\n";
        return text + "L" + std::string(static_cast<std::size_t>(width - 2), '.') + "R\n";
    };
    const auto ok = ParseLevel(level(64, 64), "t.level");
    ASSERT_TRUE(ok) << ok.error;
    EXPECT_EQ(ok.level->width, 64);
    EXPECT_EQ(ok.level->height, 64);
    EXPECT_EQ(ok.level->right.base, (CellPos{63, 0}));
    EXPECT_EQ(Error(level(65, 3)), "t.level:5:65: this row is 65 cells wide; the most is 64");
    EXPECT_EQ(Error(level(3, 65)), "t.level:69:1: the map has 65 rows; the most is 64");
}

// Tests no particular result, only that every input ends in one of two ways: a consistent level
// with an empty error, or an error with a line and column. Inputs are prefixes of a real level,
// that level with one byte changed, and random text.
TEST(LevelFile, AnyInputGivesALevelOrALocatedError) {
    const std::regex located(R"(^f\.level:\d+:\d+: .+)");
    const auto check = [&](const std::string& text) {
        const auto r = ParseLevel(text, "f.level");
        if (r) {
            ExpectConsistent(*r.level);
            EXPECT_TRUE(r.error.empty());
        } else {
            EXPECT_TRUE(std::regex_search(r.error, located)) << r.error;
        }
    };
    // Binary mode keeps the bytes as they are on disk; text mode on Windows would turn CRLF into a
    // plain break before the parser saw it.
    std::ifstream in(kFixtures + "/worked-example.level", std::ios::binary);
    const std::string source{std::istreambuf_iterator<char>(in), {}};
    // If the fixture could not be read, the prefix loop would try only the empty text and the byte
    // loop nothing, and the test would pass without testing much.
    ASSERT_FALSE(source.empty());
    // Runs from the empty text to the whole file. The level's name is a three-byte character, so
    // some cuts fall inside it and leave a broken sequence at the end.
    for (std::size_t n = 0; n <= source.size(); ++n) check(source.substr(0, n));
    for (std::size_t i = 0; i < source.size(); ++i)
        for (char b : {'\0', '\xFF', '\n', '\r', ':', ';', 'L', 'R', 'a', '#', ' ', '\xE9'}) {
            // A fresh copy for each replacement keeps the damage to a single byte instead of
            // letting it pile up.
            std::string mutated = source;
            mutated[i] = b;
            check(mutated);
        }
    // The fixed seed repeats the same inputs on each run. The numbers are reduced with % because
    // the standard fixes the output of mt19937 but not that of its distributions, which would
    // differ between libraries.
    std::mt19937 rng(20240611);
    // Bytes are drawn one at a time, so the three bytes of the wide character near the end form
    // valid UTF-8 only when they happen to land in order, and otherwise appear as strays.
    const std::string_view alphabet = "#. BHLRabAC:;\n\r\t-0123456789namelftrighupdowickospbu\xE4\xB8\x80\xFF";
    // Odd rounds damage kSmall and even rounds start from nothing; every third round draws raw
    // bytes instead of the alphabet. As 2 and 3 share no factor, all four mixes come up: round 0
    // is empty with raw bytes, round 1 kSmall with the alphabet, round 2 empty with the alphabet,
    // round 3 kSmall with raw bytes.
    for (int round = 0; round < 3000; ++round) {
        std::string text = round % 2 ? kSmall : "";
        const std::size_t extra = rng() % 120;
        for (std::size_t k = 0; k < extra; ++k) {
            const char c = round % 3 ? alphabet[rng() % alphabet.size()] : static_cast<char>(rng() & 0xFF);
            // The + 1 lets a character go after the last one and keeps the divisor from being zero
            // while the text is still empty.
            text.insert(rng() % (text.size() + 1), 1, c);
        }
        check(text);
    }
}

// With no text to point into, these errors have the path and then the reason, without line or
// column.
TEST(LevelFile, UnreadablePathsAreRefusedByName) {
    const std::string missing = kFixtures + "/no-such.level";
    const auto r = halfway::LoadLevelFile(missing);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error.rfind(missing + ": cannot open the file", 0), 0u) << r.error;

    // A folder needs its own message: on some platforms it opens like a file and fails only when
    // read, so a failed open cannot be relied on to catch it.
    const auto folder = halfway::LoadLevelFile(kFixtures);
    EXPECT_FALSE(folder);
    EXPECT_EQ(folder.error.rfind(kFixtures + ": is a folder", 0), 0u) << folder.error;
}
