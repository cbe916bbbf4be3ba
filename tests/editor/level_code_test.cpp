// Level codes: every shipped level survives the trip, and no bad code gets
// past the decoder as anything but a clear message.
#include "editor/level_code.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "editor/document.h"
#include "level_format/level_file.h"
#include "level_format/level_list.h"
#include "sim/solver.h"

namespace {

using halfway::editor::DecodeLevel;
using halfway::editor::DecodeLevelText;
using halfway::editor::EncodeLevel;

// Lets the tests wrap payloads of their own, which EncodeLevel would not produce. Bits are taken
// from the top, six at a time: the single byte 'x' (120) gives index 30, 'e', and its last two
// bits, filled up with zeros, give 'A', so the result is "eA".
std::string Base64Url(const std::string& bytes) {
    static const char* a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    unsigned v = 0;
    int bits = 0;
    for (unsigned char c : bytes) {
        // Old bits are never cleared from v; the mask with 63 ignores them, and unsigned overflow
        // just drops them.
        v = v << 8 | c;
        bits += 8;
        while (bits >= 6) out += a[(v >> (bits -= 6)) & 63];
    }
    // Two or four bits can be left over; they are moved up to fill a last character, and no '='
    // padding follows.
    if (bits) out += a[(v << (6 - bits)) & 63];
    return out;
}

// Compresses text as a zlib stream. The buffer starts at the worst-case size; compress2 replaces
// size with the real length, and the string is cut to it.
std::string Packed(const std::string& text) {
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
              static_cast<uLong>(text.size()), 9);
    out.resize(size);
    return out;
}

TEST(LevelCode, EveryShippedLevelComesBackTheSameAndSolvesAlike) {
    const auto list = halfway::LoadLevelList(HALFWAY_SOURCE_DIR "/levels/levels.txt");
    ASSERT_TRUE(list) << list.error;
    for (const auto& entry : list.levels) {
        const auto file = halfway::LoadLevelFile(entry.path);
        ASSERT_TRUE(file) << file.error;
        const std::string code = EncodeLevel(*file.level);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(code.rfind("MH1.", 0), 0u);
        const auto back = DecodeLevel(code);
        ASSERT_TRUE(back) << entry.name << ": " << back.error;
        halfway::LevelData original = *file.level;
        // The decoded level has no file name, so the original's must be cleared before the two can
        // be equal.
        original.fileName.clear();
        EXPECT_EQ(*back.level, original) << entry.name;

        // Equal data search alike; the search of the original is repeated
        // where it is cheap, to show it.
        const auto b = halfway::sim::Solve(*back.level);
        EXPECT_TRUE(b.solvable) << entry.name;
        // A shipped level without a par fails here, as a step count can't be -1.
        EXPECT_EQ(static_cast<int>(b.steps.size()), original.par.value_or(-1)) << entry.name;
        if (b.states < 1500) {
            EXPECT_EQ(halfway::sim::Solve(original).states, b.states) << entry.name;
        }
    }
}

TEST(LevelCode, ASixteenByTenLevelWithButtonsIsAboutTwoHundredCharacters) {
    const auto file = halfway::LoadLevelFile(HALFWAY_SOURCE_DIR "/levels/16-hand-over.level");
    ASSERT_TRUE(file) << file.error;
    EXPECT_LE(EncodeLevel(*file.level).size(), 240u);
}

TEST(LevelCode, WhitespaceAndAWholeLinkAreTaken) {
    const auto file = halfway::LoadLevelFile(HALFWAY_SOURCE_DIR "/levels/05-switch.level");
    ASSERT_TRUE(file);
    const std::string code = EncodeLevel(*file.level);
    // The break falls inside the code, after its tenth character, so whitespace has to be skipped
    // in the middle as well as at the ends.
    std::string wrapped = "  " + code.substr(0, 10) + "\r\n" + code.substr(10) + "\n";
    EXPECT_TRUE(DecodeLevel(wrapped)) << DecodeLevel(wrapped).error;
    const auto linked = DecodeLevel("https://example.org/halfway/#level=" + code);
    ASSERT_TRUE(linked) << linked.error;
    EXPECT_EQ(linked.level->name, "开关");
}

TEST(LevelCode, BadCodesGiveClearMessages) {
    const auto file = halfway::LoadLevelFile(HALFWAY_SOURCE_DIR "/levels/05-switch.level");
    ASSERT_TRUE(file);
    const std::string code = EncodeLevel(*file.level);
    std::string flipped = code;
    // Swapping in 'B' where there is an 'A', and 'A' otherwise, always changes the character yet
    // keeps it within the alphabet. The decoder therefore has to notice damaged content, not a
    // forbidden character.
    flipped[flipped.size() / 2] = flipped[flipped.size() / 2] == 'A' ? 'B' : 'A';
    // A bomb: a megabyte and more of one letter packs into a few hundred bytes.
    const std::string bomb = "MH1." + Base64Url(Packed(std::string(20u << 20, 'x')));
    // This one unpacks properly, so the refusal has to come from reading the text as a level.
    const std::string notALevel = "MH1." + Base64Url(Packed("name: x\n"));
    struct Case {
        std::string code;
        std::string message;
    };
    // Character positions in messages count the prefix too: in "MH1.abc!def" the '!' is the 8th.
    const Case cases[] = {
        {"", "empty"},
        {"hello there", "not a level code"},
        {"MH2.abcdef", "version 2, made by a newer version of the game"},
        {"MH17.abcdef", "version 17"},
        {code.substr(0, code.size() - 9), "cut short"},
        {code.substr(0, 5), "cut short"},
        {"MH1.", "cut short"},
        {"MH1.abc!def", "'!' at character 8 is not part of a level code"},
        {"MH1.AAAAAAAA", "damaged"},
        {flipped, "damaged"},
        {code + "AAAA", "damaged"},
        {bomb, "unpacks to more than 1048576 bytes"},
        {std::string(70000, 'A'), "longer than"},
        {notALevel, "level code:1:1: no 'map:' line"},
    };
    for (const Case& c : cases) {
        const auto result = DecodeLevel(c.code);
        EXPECT_FALSE(result) << c.code.substr(0, 40);
        EXPECT_NE(result.error.find(c.message), std::string::npos) << c.code.substr(0, 40) << " -> " << result.error;
    }
    // 70000 characters are refused for length alone; the bomb has to be shorter than that to reach
    // the unpacking limit.
    EXPECT_LT(bomb.size(), 70000u);
}

}  // namespace
