#include "engine/prefs/atomic_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/files.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using test::Slurp;
using test::Spit;

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "halfway-atomic-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = dir_ / "save.json";
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    fs::path file_;
};

TEST_F(AtomicFileTest, CreatesThenReplacesWithExactBytes) {
    ASSERT_EQ(WriteFileAtomically(file_, "first"), std::nullopt);
    EXPECT_EQ(Slurp(file_), "first");

    const std::string binary("line\r\n\0\xff tail", 13);
    ASSERT_EQ(WriteFileAtomically(file_, binary), std::nullopt);
    EXPECT_EQ(Slurp(file_), binary);

    ASSERT_EQ(WriteFileAtomically(file_, ""), std::nullopt);
    EXPECT_EQ(fs::file_size(file_), 0u);
    EXPECT_FALSE(fs::exists(AtomicTempPath(file_)));
}

TEST_F(AtomicFileTest, MissingDirectoryNamesPathAndOsError) {
    const fs::path file = dir_ / "no-such-folder" / "save.json";
    const auto error = WriteFileAtomically(file, "x");
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find(file.string()), std::string::npos) << *error;
    EXPECT_NE(error->find("No such file or directory"), std::string::npos) << *error;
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
    EXPECT_FALSE(fs::exists(AtomicTempPath(file_)));
}

struct StageCase {
    AtomicWriteStage stage;
    bool replaced;  // whether the new contents are in place after the fault
};

constexpr StageCase kStages[] = {
    {AtomicWriteStage::CreateTemp, false}, {AtomicWriteStage::WriteTemp, false},
    {AtomicWriteStage::SyncTemp, false},   {AtomicWriteStage::CloseTemp, false},
    {AtomicWriteStage::Rename, false},     {AtomicWriteStage::SyncDirectory, true},
};

TEST_F(AtomicFileTest, FailureAtEachStageCleansUpAndReportsOsError) {
    for (const StageCase& c : kStages) {
        SCOPED_TRACE(std::string(ToString(c.stage)));
        Spit(file_, "old");
        const auto error = WriteFileAtomically(file_, "new", [&](AtomicWriteStage s) {
            return s == c.stage ? AtomicWriteFault::Fail : AtomicWriteFault::None;
        });
        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->find(file_.string()), std::string::npos) << *error;
        EXPECT_NE(error->find("Input/output error"), std::string::npos) << *error;
        EXPECT_EQ(Slurp(file_), c.replaced ? "new" : "old");
        EXPECT_FALSE(fs::exists(AtomicTempPath(file_)));
    }
}

TEST_F(AtomicFileTest, CrashAtEachStageNeverTearsTheTarget) {
    const std::string old_text(4000, 'o');
    const std::string new_text(4000, 'n');
    for (const StageCase& c : kStages) {
        SCOPED_TRACE(std::string(ToString(c.stage)));
        Spit(file_, old_text);
        fs::remove(AtomicTempPath(file_));
        const auto error = WriteFileAtomically(file_, new_text, [&](AtomicWriteStage s) {
            return s == c.stage ? AtomicWriteFault::Crash : AtomicWriteFault::None;
        });
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(Slurp(file_), c.replaced ? new_text : old_text);
        // A dead process cleans nothing up: the temp file stays once it exists.
        const bool temp_made = c.stage != AtomicWriteStage::CreateTemp && !c.replaced;
        EXPECT_EQ(fs::exists(AtomicTempPath(file_)), temp_made);
    }
    // The next write just overwrites the leftover.
    Spit(AtomicTempPath(file_), "leftover from a crash");
    ASSERT_EQ(WriteFileAtomically(file_, "fresh"), std::nullopt);
    EXPECT_EQ(Slurp(file_), "fresh");
    EXPECT_FALSE(fs::exists(AtomicTempPath(file_)));
}

}  // namespace
}  // namespace engine
