/*
 * Writes a save file by way of a temp file and checks that the target holds either all of the old
 * contents or all of the new, whatever stage fails. WriteFileAtomically returns nullopt on success
 * and an error text otherwise. An optional hook is called with a stage and may make it fail, with
 * cleanup, or stop there like a crash, without it. AtomicTempFiles lists the temp files that
 * belong to a target, which is how leftovers are counted.
 */
#include "engine/prefs/atomic_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/files.h"
#include "common/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using test::Slurp;
using test::Spit;

class AtomicFileTest : public ::testing::Test {
protected:
    // The folder must be declared first: dir_ is taken from it and file_ from dir_.
    test::TempFolder folder_{"halfway-atomic"};
    const fs::path dir_ = folder_.path();
    const fs::path file_ = dir_ / "save.json";
};

TEST_F(AtomicFileTest, CreatesThenReplacesWithExactBytes) {
    ASSERT_EQ(WriteFileAtomically(file_, "first"), std::nullopt);
    EXPECT_EQ(Slurp(file_), "first");

    // The length is spelled out because the text holds a zero byte; without it the string would
    // end after the first 6 of its 13 bytes.
    const std::string binary("line\r\n\0\xff tail", 13);
    ASSERT_EQ(WriteFileAtomically(file_, binary), std::nullopt);
    EXPECT_EQ(Slurp(file_), binary);

    // Empty contents are a valid write: the file stays, with a size of 0.
    ASSERT_EQ(WriteFileAtomically(file_, ""), std::nullopt);
    EXPECT_EQ(fs::file_size(file_), 0u);
    EXPECT_TRUE(AtomicTempFiles(file_).empty());
}

TEST_F(AtomicFileTest, MissingDirectoryNamesPathAndOsError) {
    const fs::path file = dir_ / "no-such-folder" / "save.json";
    const auto error = WriteFileAtomically(file, "x");
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find(file.string()), std::string::npos) << *error;
    EXPECT_NE(error->find("No such file or directory"), std::string::npos) << *error;
    // A missing parent folder is an error and is not created on the way.
    EXPECT_FALSE(fs::exists(dir_ / "no-such-folder"));
}

TEST_F(AtomicFileTest, FailedRenameRemovesTempAndKeepsTarget) {
    // A non-empty directory in the way makes the real rename(2) fail.
    fs::create_directories(file_ / "inside");
    const auto error = WriteFileAtomically(file_, "x");
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("rename"), std::string::npos) << *error;
    EXPECT_NE(error->find(file_.string()), std::string::npos) << *error;
    EXPECT_TRUE(fs::is_directory(file_ / "inside"));
    EXPECT_TRUE(AtomicTempFiles(file_).empty());
}

struct StageCase {
    AtomicWriteStage stage;
    bool replaced;  // whether the new contents are in place after the fault
};

// Rename is the turning point. Up to and including a fault there the target keeps its old
// contents; syncing the directory comes afterwards, when the new contents are already in place.
constexpr StageCase kStages[] = {
    {AtomicWriteStage::CreateTemp, false}, {AtomicWriteStage::WriteTemp, false},
    {AtomicWriteStage::SyncTemp, false},   {AtomicWriteStage::CloseTemp, false},
    {AtomicWriteStage::Rename, false},     {AtomicWriteStage::SyncDirectory, true},
};

TEST_F(AtomicFileTest, FailureAtEachStageCleansUpAndReportsOsError) {
    for (const StageCase& c : kStages) {
        SCOPED_TRACE(std::string(ToString(c.stage)));
        Spit(file_, "old");
        // The hook faults only the stage under test and lets the others run as usual.
        const auto error = WriteFileAtomically(file_, "new", [&](AtomicWriteStage s) {
            return s == c.stage ? AtomicWriteFault::Fail : AtomicWriteFault::None;
        });
        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->find(file_.string()), std::string::npos) << *error;
        EXPECT_NE(error->find("Input/output error"), std::string::npos) << *error;
        // An error does not mean that nothing changed: a SyncDirectory fault is reported although
        // the file already reads "new".
        EXPECT_EQ(Slurp(file_), c.replaced ? "new" : "old");
        EXPECT_TRUE(AtomicTempFiles(file_).empty());
    }
}

TEST_F(AtomicFileTest, CrashAtEachStageNeverTearsTheTarget) {
    // Each text repeats a single letter, so a mixed or shortened result would differ from both.
    const std::string old_text(4000, 'o');
    const std::string new_text(4000, 'n');
    for (const StageCase& c : kStages) {
        SCOPED_TRACE(std::string(ToString(c.stage)));
        Spit(file_, old_text);
        // Clears what the previous pass left behind, so the count below belongs to this stage
        // alone.
        for (const fs::path& t : AtomicTempFiles(file_)) fs::remove(t);
        const auto error = WriteFileAtomically(file_, new_text, [&](AtomicWriteStage s) {
            return s == c.stage ? AtomicWriteFault::Crash : AtomicWriteFault::None;
        });
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(Slurp(file_), c.replaced ? new_text : old_text);
        // A dead process cleans nothing up: the temp file stays once it exists.
        const bool temp_made = c.stage != AtomicWriteStage::CreateTemp && !c.replaced;
        // A crash at CreateTemp comes before there is a temp file, and one at SyncDirectory after
        // it was renamed to the target, so both leave none; the four stages between leave one.
        EXPECT_EQ(AtomicTempFiles(file_).size(), temp_made ? 1u : 0u);
    }
    // The next write makes a fresh name and leaves the crash's leftover alone
    // (whoever opens the store as its writer clears leftovers).
    const std::vector<fs::path> leftovers = AtomicTempFiles(file_);
    ASSERT_EQ(WriteFileAtomically(file_, "fresh"), std::nullopt);
    EXPECT_EQ(Slurp(file_), "fresh");
    EXPECT_EQ(AtomicTempFiles(file_), leftovers);
}

TEST_F(AtomicFileTest, TempNamesAreUniqueAndNeverWrittenThrough) {
    const fs::path victim = dir_ / "victim";
    Spit(victim, "untouched");
    // Learn the name a write uses while it runs.
    std::string seen;
    ASSERT_EQ(WriteFileAtomically(file_, "first",
                                  [&](AtomicWriteStage s) {
                                      // By WriteTemp the temp file has been created and not yet
                                      // renamed, so it can be listed.
                                      if (s == AtomicWriteStage::WriteTemp)
                                          seen = AtomicTempFiles(file_).at(0).string();
                                      return AtomicWriteFault::None;
                                  }),
              std::nullopt);
    EXPECT_TRUE(AtomicTempFiles(file_).empty()) << "each write cleans up its own name";
    // The names the next writes would take, planted as links to someone else's file.
    const std::size_t dash = seen.rfind('-');
    // The name ends in a dash and a number. If the first write used 1, the links take 2 to 9,
    // eight in all.
    const int counter = std::stoi(seen.substr(dash + 1));
    for (int n = counter + 1; n <= counter + 8; ++n) {
        fs::create_symlink(victim, seen.substr(0, dash + 1) + std::to_string(n));
    }
    ASSERT_EQ(WriteFileAtomically(file_, "after links"), std::nullopt);
    EXPECT_EQ(Slurp(file_), "after links");
    // Opening a planted link for writing would have changed the file it points to.
    EXPECT_EQ(Slurp(victim), "untouched");
    // Renaming a planted link over the target would have left a symlink here.
    EXPECT_FALSE(fs::is_symlink(file_));
    EXPECT_EQ(AtomicTempFiles(file_).size(), 8u) << "the planted links are left as they were";
}

}  // namespace
}  // namespace engine
