/*
 * Drives a typed key-value store through real files in a temporary folder. The usual path is to
 * open the folder, set values, save, open the folder again and read, so the checks concern what
 * reached prefs.json and not what one object remembers. Damaged files are written directly into
 * the folder before an open, and failing writes are staged with a hook the store calls at each
 * step of a save. The log is part of the contract too: tests count its lines, so those that repeat
 * a scenario clear it between rounds. Where a second store has to write, the first one's scope
 * ends beforehand.
 */
#include "engine/prefs/prefs_store.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "common/files.h"
#include "common/quiet_log.h"
#include "common/temp_folder.h"
#include "engine/log/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using test::Slurp;
using test::Spit;

// Compares floats by pattern because == calls 0.0f and -0.0f equal. Their patterns are 0x00000000
// and 0x80000000, so a lost sign shows up here.
std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// GoogleTest builds a new fixture object for each test, so log lines and files are shared inside
// one test but not handed on by these members.
class PrefsStoreTest : public ::testing::Test {
protected:
    std::vector<std::string> Errors() const { return log_.Errors(); }

    // Declared first, so it is built before the folder and destroyed after it.
    test::QuietLog log_;
    test::TempFolder folder_{"halfway-prefs"};
    // Initialised from folder_, as file_ is from dir_. Members are initialised in declaration
    // order, so these three must keep their places.
    const fs::path dir_ = folder_.path();
    const fs::path file_ = dir_ / "prefs.json";
};

TEST_F(PrefsStoreTest, EveryTypeRoundTripsAcrossReopen) {
    // Both ends of the int range are here, since a reader that narrows or clamps too early would
    // go wrong there first.
    const std::vector<std::pair<std::string, int>> ints = {{"zero", 0},
                                                           {"level", 3},
                                                           {"neg", -1},
                                                           {"min", std::numeric_limits<int>::min()},
                                                           {"max", std::numeric_limits<int>::max()}};
    // Picked for where decimal text loses floats: values with no exact decimal form, the sign of
    // zero, the largest and smallest magnitudes, and 2^24, above which not every whole number fits
    // a float.
    const std::vector<std::pair<std::string, float>> floats = {
        {"f_0.7", 0.7f},
        {"f_0.1", 0.1f},
        {"f_1e-7", 1e-7f},
        {"f_third", 1.0f / 3.0f},
        {"f_neg_zero", -0.0f},
        {"f_one", 1.0f},
        {"f_max", std::numeric_limits<float>::max()},
        {"f_lowest", std::numeric_limits<float>::lowest()},
        {"f_denorm", std::numeric_limits<float>::denorm_min()},
        {"f_big", 16777216.0f},
        // Its shortest digits, read as a double and then narrowed, land on the next float over.
        {"f_double_rounding", 7.038531e-26f}};
    // The "nul" entry gives its length because the constructor taking only a pointer would stop at
    // the zero byte and store just "a". The others need escaping or take several UTF-8 bytes per
    // character.
    const std::vector<std::pair<std::string, std::string>> strings = {{"thanks", "谢谢游玩！"},
                                                                      {"empty", ""},
                                                                      {"quotes", "say \"hi\"\\ \n\ttab"},
                                                                      {"nul", std::string("a\0b", 3)},
                                                                      {"emoji", "🎮"}};
    {
        PrefsStore store = PrefsStore::Open(dir_);
        for (const auto& [k, v] : ints) store.SetInt(k, v);
        for (const auto& [k, v] : floats) store.SetFloat(k, v);
        for (const auto& [k, v] : strings) store.SetString(k, v);
        store.SetString("ключ 键", "unicode key");
        ASSERT_TRUE(store.Save());
    }
    // Opened after the writing store has left its scope, so these values can only come from the
    // file.
    const PrefsStore store = PrefsStore::Open(dir_);
    // The fallbacks 12345 and "fallback" appear in none of the tables, so a key that was lost or
    // changed type cannot pass by luck. That matters most for "zero" and "empty", which equal the
    // default fallbacks.
    for (const auto& [k, v] : ints) EXPECT_EQ(store.GetInt(k, 12345), v) << k;
    for (const auto& [k, v] : floats) EXPECT_EQ(Bits(store.GetFloat(k, 12345.0f)), Bits(v)) << k;
    for (const auto& [k, v] : strings) EXPECT_EQ(store.GetString(k, "fallback"), v) << k;
    EXPECT_EQ(store.GetString("ключ 键"), "unicode key");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PrefsStoreTest, FloatsRoundTripBitForBitAcrossTheRange) {
    // The loop counter is 64 bits wide because a 32-bit one would wrap before reaching the 2^32
    // limit and never stop. The step is 528948, which gives 8120 patterns, about 15 for each
    // exponent.
    std::vector<float> samples;
    // Steps through bit patterns of both signs, every exponent, denormals included.
    for (std::uint64_t bits = 1; bits < 0x1'0000'0000u; bits += 0x8'1234u) {
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        // Infinities and NaNs are left out because SetFloat refuses them, so there would be
        // nothing to read back.
        if (std::isfinite(f)) samples.push_back(f);
    }
    // Keeps the test from passing on an almost empty list. One exponent in 256 is non-finite, so
    // roughly 8050 of the 8120 patterns should remain.
    ASSERT_GT(samples.size(), 5000u);
    {
        PrefsStore store = PrefsStore::Open(dir_);
        for (std::size_t i = 0; i < samples.size(); ++i) store.SetFloat(std::to_string(i), samples[i]);
        ASSERT_TRUE(store.Save());
    }
    const PrefsStore store = PrefsStore::Open(dir_);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // ASSERT stops at the first mismatch, where EXPECT could print thousands of lines for a
        // single cause.
        ASSERT_EQ(Bits(store.GetFloat(std::to_string(i))), Bits(samples[i])) << samples[i];
    }
}

TEST_F(PrefsStoreTest, FileIsReadableWithStableKeyOrder) {
    PrefsStore store = PrefsStore::Open(dir_);
    // Set out of order: the file must not depend on it.
    store.SetString("name", "x");
    store.SetFloat("sfx_vol", 0.7f);
    store.SetInt("currentLevel", 3);
    store.SetFloat("whole", 2.0f);
    ASSERT_TRUE(store.Save());
    // The whole text is compared, so indentation, key order and the final newline are fixed as
    // well. Keys come out sorted, 0.7f is written as 0.7 and not as its wider double 0.699999988,
    // and 2.0f keeps its ".0" instead of turning into a bare 2.
    EXPECT_EQ(Slurp(file_), R"({
  "format": 1,
  "values": {
    "currentLevel": {
      "int": 3
    },
    "name": {
      "string": "x"
    },
    "sfx_vol": {
      "float": 0.7
    },
    "whole": {
      "float": 2.0
    }
  }
}
)");
}

TEST_F(PrefsStoreTest, MissingKeysAndOtherTypesGiveTheFallback) {
    // An in-memory store is enough here, as lookups do not depend on a file.
    PrefsStore store = PrefsStore::InMemory();
    EXPECT_FALSE(store.HasKey("nope"));
    EXPECT_EQ(store.GetInt("nope"), 0);
    EXPECT_EQ(store.GetFloat("nope"), 0.0f);
    EXPECT_EQ(store.GetString("nope"), "");
    EXPECT_EQ(store.GetInt("nope", 7), 7);

    store.SetInt("k", 3);
    // A read must match the stored type as well as the key. The int 3 is not converted to 3.0f, so
    // the caller gets its own fallback.
    EXPECT_EQ(store.GetFloat("k", 1.5f), 1.5f);
    EXPECT_EQ(store.GetString("k", "fb"), "fb");
    store.SetFloat("f", 0.5f);
    EXPECT_EQ(store.GetInt("f", -4), -4);
    // Text that looks like a number is not parsed: the int read gives the default 0 and not 7.
    store.SetString("s", "7");
    EXPECT_EQ(store.GetInt("s"), 0);
}

TEST_F(PrefsStoreTest, SettingAnotherTypeReplacesTheValue) {
    {
        PrefsStore store = PrefsStore::Open(dir_);
        store.SetInt("k", 3);
        // One key holds one value of one type, so the string pushes the int out. The fallback -1
        // on the next line differs from 3, which would expose a leftover int.
        store.SetString("k", "three");
        EXPECT_EQ(store.GetInt("k", -1), -1);
        EXPECT_EQ(store.GetString("k"), "three");
        store.SetString("j", "x");
        // The same replacement the other way round, from string to float, checked only after the
        // reopen.
        store.SetFloat("j", 0.25f);
        ASSERT_TRUE(store.Save());
    }
    const PrefsStore store = PrefsStore::Open(dir_);
    EXPECT_EQ(store.GetString("k"), "three");
    EXPECT_EQ(store.GetInt("k", -1), -1);
    EXPECT_EQ(store.GetFloat("j"), 0.25f);
    EXPECT_EQ(store.GetString("j", "gone"), "gone");
}

TEST_F(PrefsStoreTest, DeletesPersist) {
    {
        PrefsStore store = PrefsStore::Open(dir_);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        // Puts "a" into the file first, so the later save has to take it out again and not merely
        // leave it unwritten.
        ASSERT_TRUE(store.Save());
        store.DeleteKey("a");
        // Deleting a key that does not exist is allowed and leaves the rest alone.
        store.DeleteKey("never-there");
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_TRUE(store.HasKey("b"));
        ASSERT_TRUE(store.Save());
    }
    {
        PrefsStore store = PrefsStore::Open(dir_);
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("b"), 2);
        // The save after this has to replace the old contents although no values are left to
        // write.
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("b"));
        ASSERT_TRUE(store.Save());
    }
    EXPECT_FALSE(PrefsStore::Open(dir_).HasKey("b"));
}

TEST_F(PrefsStoreTest, ChangesStayInMemoryUntilSaved) {
    PrefsStore store = PrefsStore::Open(dir_);
    EXPECT_FALSE(store.IsDirty());
    store.SetInt("level", 4);
    EXPECT_TRUE(store.IsDirty());
    EXPECT_FALSE(fs::exists(file_));
    // A second store opened beside the first sees only what is on disk, and there is no file yet.
    EXPECT_FALSE(PrefsStore::Open(dir_).HasKey("level"));

    store.SaveIfDirty();
    EXPECT_FALSE(store.IsDirty());
    EXPECT_EQ(PrefsStore::Open(dir_).GetInt("level"), 4);

    // Nothing that leaves the values as they are counts as a change.
    store.SetInt("level", 4);
    store.DeleteKey("never-there");
    EXPECT_FALSE(store.IsDirty());
    store.SetFloat("vol", 0.0f);
    // Clears the dirty mark, so the one expected below can only come from the change of sign.
    store.Save();
    // Equal to the stored 0.0f under ==, yet still a change. A store that decided this with a
    // plain float comparison would drop it, and the last check would read back +0.
    store.SetFloat("vol", -0.0f);
    EXPECT_TRUE(store.IsDirty());
    store.SaveIfDirty();
    EXPECT_EQ(Bits(PrefsStore::Open(dir_).GetFloat("vol")), Bits(-0.0f));
}

TEST_F(PrefsStoreTest, MissingFileIsAnEmptyStoreAndTheFolderIsCreated) {
    // Two missing levels, so the open has to create parents as well as the last folder.
    const fs::path nested = dir_ / "a" / "b";
    PrefsStore store = PrefsStore::Open(nested);
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_FALSE(store.HasKey("x"));
    // A first start is normal: the check covers log lines of all levels, not only errors.
    EXPECT_TRUE(Log::Lines().empty());
    store.SetInt("x", 1);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(PrefsStore::Open(nested).GetInt("x"), 1);
}

TEST_F(PrefsStoreTest, UnknownFieldsAreIgnoredAndBadEntriesSkippedOneLineEach) {
    // The limits are tried from both sides. 3000000000 is beyond the int maximum of 2147483647,
    // 3.4028235e38 still reads as the largest float, and 3.5e38 does not fit. A whole number is
    // accepted as a float, but 1.5 is not accepted as an int, and an entry must name exactly one
    // type.
    Spit(file_, R"({
  "format": 1, "written_by": "a newer build",
  "values": {
    "good_int":    {"int": -5, "note": "extra fields are fine"},
    "good_float":  {"float": 0.5},
    "int_as_float":{"float": 2},
    "good_string": {"string": "ok"},
    "bare":        5,
    "no_type":     {},
    "two_types":   {"int": 1, "string": "1"},
    "int_text":    {"int": "3"},
    "int_frac":    {"int": 1.5},
    "int_huge":    {"int": 3000000000},
    "int_tiny":    {"int": -3000000000},
    "float_text":  {"float": "0.5"},
    "float_max":   {"float": 3.4028235e38},
    "float_huge":  {"float": 3.5e38},
    "string_num":  {"string": 3},
    "list":        [1]
  }
})");
    const PrefsStore store = PrefsStore::Open(dir_);
    EXPECT_EQ(store.GetInt("good_int"), -5);
    EXPECT_EQ(store.GetFloat("good_float"), 0.5f);
    EXPECT_EQ(store.GetFloat("int_as_float"), 2.0f);
    EXPECT_EQ(store.GetFloat("float_max"), std::numeric_limits<float>::max());
    EXPECT_EQ(store.GetString("good_string"), "ok");

    const std::vector<std::string> bad = {"bare",     "no_type",    "two_types",  "int_text",   "int_frac", "int_huge",
                                          "int_tiny", "float_text", "float_huge", "string_num", "list"};
    const std::vector<std::string> errors = Errors();
    // The total and the loop work together: as many lines as bad keys, and exactly one naming each
    // key, leaves no room for an extra or a doubled message.
    ASSERT_EQ(errors.size(), bad.size());
    for (const std::string& key : bad) {
        EXPECT_FALSE(store.HasKey(key)) << key;
        int lines_naming_key = 0;
        // The quotes are part of the search, so a key counts only when named in full and not as
        // part of a longer word.
        for (const std::string& e : errors) lines_naming_key += Contains(e, "\"" + key + "\"");
        EXPECT_EQ(lines_naming_key, 1) << key;
    }
    // Bad entries do not make the file itself corrupt.
    EXPECT_TRUE(fs::exists(file_));
    EXPECT_FALSE(fs::exists(dir_ / "prefs.json.corrupt"));
}

struct CorruptCase {
    const char* name;
    // A view carries its own length, which lets a case hold zero bytes.
    std::string_view text;
};

using namespace std::string_view_literals;

// The sv suffix matters on the entries with zero bytes. Converted from a plain literal, the view
// would end at the first zero, so the zero-filled case would shrink to the empty-file case and the
// garbage would lose its tail. In the bad UTF-8 entry, 0xc3 announces a two-byte character but
// 0x28 is "(", which cannot complete it.
constexpr CorruptCase kCorrupt[] = {
    {"not JSON", "volume=0.7\n"},
    {"truncated", R"({"format": 1, "values": {"level": {"int": 3)"},
    {"empty file", ""},
    {"JSON array", R"([{"format": 1}])"},
    {"JSON string", R"("prefs")"},
    {"no format", R"({"values": {"level": {"int": 3}}})"},
    {"unknown format", R"({"format": 2, "values": {}})"},
    {"format as text", R"({"format": "1", "values": {}})"},
    {"values is a list", R"({"format": 1, "values": [3]})"},
    {"no values", R"({"format": 1})"},
    {"bad UTF-8", "{\"format\": 1, \"values\": {\"n\": {\"string\": \"\xc3\x28\"}}}"},
    // Found by fuzzing: a number no type can hold threw past the JSON check.
    {"number too big", R"({"format": 8888E8888888, "values": {}})"},
    // What a crash of the file system or a bad disk leaves behind.
    {"all zero bytes", "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"sv},
    {"garbage", "\x89PNG\r\n\x1a\n\xff\xfe{\x01\x9c\0\x7f"sv},
    {"cut inside a string", R"({"format": 1, "values": {"name": {"string": "ab)"},
};

TEST_F(PrefsStoreTest, CorruptFileIsMovedAsideWithOneLineAndDefaults) {
    for (const CorruptCase& c : kCorrupt) {
        SCOPED_TRACE(c.name);
        // The rounds share one log and one folder. Without this reset, the line counts would add
        // up and the second file would be set aside as prefs.json.corrupt-2.
        Log::ClearLines();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Spit(file_, c.text);

        PrefsStore store = PrefsStore::Open(dir_);
        EXPECT_FALSE(store.HasKey("level"));
        const fs::path aside = dir_ / "prefs.json.corrupt";
        // The file is moved byte for byte, so a player's damaged settings can still be inspected
        // or repaired by hand.
        EXPECT_EQ(Slurp(aside), c.text);
        EXPECT_FALSE(fs::exists(file_));

        const std::vector<std::string> errors = Errors();
        // Checks all lines as well as errors, so the report is not accompanied by a message at
        // another level. ASSERT is used because errors[0] is read next.
        ASSERT_EQ(Log::Lines().size(), 1u);
        ASSERT_EQ(errors.size(), 1u);
        // The space after the path is needed: the set-aside path begins with the same characters,
        // so without it that path alone would satisfy this check.
        EXPECT_TRUE(Contains(errors[0], file_.string() + " ")) << errors[0];
        EXPECT_TRUE(Contains(errors[0], aside.string())) << errors[0];
        EXPECT_TRUE(Contains(errors[0], "default")) << errors[0];

        // The game carries on and can save again.
        store.SetInt("level", 1);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(PrefsStore::Open(dir_).GetInt("level"), 1);
    }
}

TEST_F(PrefsStoreTest, UnreadableFileIsMovedAside) {
    // Makes prefs.json itself a folder with something in it, which cannot be read as a file.
    // Finding the inner folder at the new place shows that the contents moved along.
    fs::create_directories(file_ / "not-a-file");
    const PrefsStore store = PrefsStore::Open(dir_);
    EXPECT_TRUE(fs::is_directory(dir_ / "prefs.json.corrupt" / "not-a-file"));
    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(Contains(errors[0], "folder")) << errors[0];
}

TEST_F(PrefsStoreTest, LaterCorruptionsNeverOverwriteEarlierOnes) {
    const std::vector<std::string> junk = {"first junk", "second junk", "third junk"};
    for (const std::string& text : junk) {
        Spit(file_, text);
        // The temporary store is destroyed at the end of this statement, so each round opens the
        // folder anew.
        PrefsStore::Open(dir_);
    }
    // The first file set aside has no number and the next one gets -2. Names already taken are
    // skipped, so the oldest evidence survives.
    EXPECT_EQ(Slurp(dir_ / "prefs.json.corrupt"), "first junk");
    EXPECT_EQ(Slurp(dir_ / "prefs.json.corrupt-2"), "second junk");
    EXPECT_EQ(Slurp(dir_ / "prefs.json.corrupt-3"), "third junk");
    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_TRUE(Contains(errors[2], "prefs.json.corrupt-3")) << errors[2];
}

TEST_F(PrefsStoreTest, CrashAtAnyStageOfASaveKeepsTheLastSave) {
    // Listed in the order a save passes through them; the branch at the end of the loop relies on
    // SyncDirectory coming after Rename.
    const AtomicWriteStage stages[] = {AtomicWriteStage::CreateTemp, AtomicWriteStage::WriteTemp,
                                       AtomicWriteStage::SyncTemp,   AtomicWriteStage::CloseTemp,
                                       AtomicWriteStage::Rename,     AtomicWriteStage::SyncDirectory};
    for (const AtomicWriteStage stage : stages) {
        SCOPED_TRACE(std::string(ToString(stage)));
        {
            PrefsStore store = PrefsStore::Open(dir_);
            // Rounds reuse the folder, so the old state is written afresh before each staged
            // crash.
            store.DeleteAll();
            store.SetInt("level", 1);
            store.SetString("name", "before");
            ASSERT_TRUE(store.Save());
        }
        {
            PrefsStore store = PrefsStore::Open(dir_);
            store.SetInt("level", 2);
            store.SetString("name", std::string(5000, 'n'));  // long enough to tear mid-write
            // The lambda refers to the loop's stage variable, which outlives the store holding the
            // hook. Only the chosen step crashes; those before it run normally.
            store.SetWriteHookForTesting(
                [&](AtomicWriteStage s) { return s == stage ? AtomicWriteFault::Crash : AtomicWriteFault::None; });
            Log::ClearLines();
            EXPECT_FALSE(store.Save());
            EXPECT_EQ(Errors().size(), 1u);
            // The store stays dirty even when the crash comes after the rename: a save that did
            // not finish is never taken as done.
            EXPECT_TRUE(store.IsDirty());
            // The process dies here: its lock goes with it, and nothing more is written.
            store.YieldToOtherWriter();
        }

        // What the next launch sees: the old save whole, or (once renamed) the new one whole.
        Log::ClearLines();
        const PrefsStore after = PrefsStore::Open(dir_);
        // Cleaning up after a crash is routine, so the next open does it without a log line.
        EXPECT_TRUE(Log::Lines().empty());
        EXPECT_TRUE(AtomicTempFiles(file_).empty());
        // The rename is the turning point. A crash at Rename still leaves level 1, so the fault
        // strikes before the new file takes the name; at SyncDirectory the new file is already in
        // place and level 2 is read.
        if (stage == AtomicWriteStage::SyncDirectory) {
            EXPECT_EQ(after.GetInt("level"), 2);
            EXPECT_EQ(after.GetString("name"), std::string(5000, 'n'));
        } else {
            EXPECT_EQ(after.GetInt("level"), 1);
            EXPECT_EQ(after.GetString("name"), "before");
        }
    }
}

TEST_F(PrefsStoreTest, FailedSaveKeepsChangesForTheNextTry) {
    PrefsStore store = PrefsStore::Open(dir_);
    store.SetInt("level", 9);
    // Fail stands for a step that reports an error while the program lives on, unlike Crash in the
    // test above.
    store.SetWriteHookForTesting([](AtomicWriteStage s) {
        return s == AtomicWriteStage::Rename ? AtomicWriteFault::Fail : AtomicWriteFault::None;
    });
    EXPECT_FALSE(store.Save());
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_TRUE(Contains(Errors()[0], file_.string())) << Errors()[0];
    EXPECT_TRUE(store.IsDirty());
    // Checked without another open: after an ordinary failure the save removes its own temporary
    // file.
    EXPECT_TRUE(AtomicTempFiles(file_).empty());
    EXPECT_EQ(store.WriteCount(), 0u);

    // An empty hook brings normal writing back. The failed save left the store dirty, so
    // SaveIfDirty has something to write.
    store.SetWriteHookForTesting({});
    store.SaveIfDirty();
    EXPECT_FALSE(store.IsDirty());
    EXPECT_EQ(PrefsStore::Open(dir_).GetInt("level"), 9);
    // Only writes that reached the disk count; a clean store writes nothing.
    EXPECT_EQ(store.WriteCount(), 1u);
    store.SaveIfDirty();
    EXPECT_EQ(store.WriteCount(), 1u);
    PrefsStore memory = PrefsStore::InMemory();
    memory.SetInt("level", 1);
    // With no file behind it, a save has nothing to do and reports success without counting a
    // write.
    EXPECT_TRUE(memory.Save());
    EXPECT_EQ(memory.WriteCount(), 0u);
}

TEST_F(PrefsStoreTest, LeftoverTempFileIsIgnoredAndRemoved) {
    Spit(file_, R"({"format": 1, "values": {"level": {"int": 5}}})");
    // Holds level 6 and is cut off mid-text, so using it would show up as a wrong level or as a
    // log line.
    Spit(dir_ / "prefs.json.tmp-1234-0", R"({"format": 1, "values": {"level": {"int": 6}}, "torn)");
    const PrefsStore store = PrefsStore::Open(dir_);
    EXPECT_EQ(store.GetInt("level"), 5);
    EXPECT_TRUE(AtomicTempFiles(file_).empty());
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(PrefsStoreTest, UnusableFolderLogsOnceAndGoesOnInMemory) {
    // A plain file in the parent's place makes the folder impossible to create, whatever the
    // user's rights, so this also works as root.
    Spit(dir_ / "a-file", "x");
    const fs::path folder = dir_ / "a-file" / "prefs";
    PrefsStore store = PrefsStore::Open(folder);
    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(Contains(errors[0], folder.string())) << errors[0];
    EXPECT_FALSE(store.IsPersistent());

    store.SetInt("level", 2);
    EXPECT_EQ(store.GetInt("level"), 2);
    // Once the store has fallen back to memory, saving counts as success and does not repeat the
    // error.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(Errors().size(), 1u);
    // The file that stood in the way must not be replaced to make room for the folder.
    EXPECT_EQ(Slurp(dir_ / "a-file"), "x");
}

TEST_F(PrefsStoreTest, FolderBrokenAfterOpenFailsSavesWithoutThrowing) {
    const fs::path folder = dir_ / "prefs";
    PrefsStore store = PrefsStore::Open(folder);
    fs::remove_all(folder);
    // Puts a file where the open store expects its folder, so the next save meets a path it cannot
    // write under.
    Spit(folder, "now a file");
    store.SetInt("level", 2);
    EXPECT_FALSE(store.Save());
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_TRUE(Contains(Errors()[0], folder.string())) << Errors()[0];
    EXPECT_TRUE(store.IsDirty());

    // A folder deleted mid-game is simply made again.
    fs::remove(folder);
    // No value is set again here. The failed save kept the change, and this one recreates the
    // folder and writes it.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(PrefsStore::Open(folder).GetInt("level"), 2);
}

TEST_F(PrefsStoreTest, ValuesJsonCannotHoldAreHandledWithoutBreakingSaves) {
    PrefsStore store = PrefsStore::Open(dir_);
    store.SetFloat("vol", 0.5f);
    // JSON has no notation for NaN or infinity. Each is refused with its own error line and the
    // earlier 0.5 stays.
    store.SetFloat("vol", std::numeric_limits<float>::quiet_NaN());
    store.SetFloat("vol", std::numeric_limits<float>::infinity());
    EXPECT_EQ(store.GetFloat("vol"), 0.5f);
    EXPECT_EQ(Errors().size(), 2u);

    // 0xff cannot occur in valid UTF-8. The save must still succeed, or one bad string would block
    // all the other values.
    store.SetString("name", "bad \xff byte");
    ASSERT_TRUE(store.Save());
    Log::ClearLines();
    const PrefsStore after = PrefsStore::Open(dir_);
    EXPECT_TRUE(Log::Lines().empty());
    EXPECT_EQ(after.GetFloat("vol"), 0.5f);
    // EF BF BD is the UTF-8 form of U+FFFD, the replacement character: one bad byte becomes one
    // such character and the text around it is kept.
    EXPECT_EQ(after.GetString("name"), "bad \xef\xbf\xbd byte");
}

}  // namespace
}  // namespace engine
