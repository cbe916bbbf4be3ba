// Who may write a store's folder, what a store reads, and what it costs when
// nothing changed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "common/files.h"
#include "common/quiet_log.h"
#include "common/temp_folder.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs_store.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using test::Slurp;
using test::Spit;

// Many tests keep one store open as the writer and use short-lived stores to look at the file.
// Whether such a store gets the writer's role depends on who holds the folder at that moment.
class StoreAccessTest : public ::testing::Test {
protected:
    std::vector<std::string> Errors() const { return log_.Errors(); }

    // Writes the file directly and not through a store, so no lock is taken and no write is
    // counted before the test begins.
    void SaveLevel(int level) {
        Spit(file_, R"({"format": 1, "values": {"currentLevel": {"int": )" + std::to_string(level) + "}}}");
    }

    test::QuietLog log_;
    test::TempFolder folder_{"halfway-access"};
    const fs::path dir_ = folder_.path();
    const fs::path file_ = dir_ / "prefs.json";
};

TEST_F(StoreAccessTest, OneWriterPerFolderAndAStaleCopyNeverOverwrites) {
    SaveLevel(3);
    PrefsStore first = PrefsStore::Open(dir_);
    // The order of opening decides the roles: the first store holds the folder's lock, so this one
    // can read but not write.
    PrefsStore second = PrefsStore::Open(dir_);
    EXPECT_EQ(first.GetAccess(), PrefsStore::Access::Writer);
    ASSERT_EQ(second.GetAccess(), PrefsStore::Access::OtherWriter);
    EXPECT_EQ(second.GetInt("currentLevel"), 3) << "the second copy still plays from the saved progress";
    EXPECT_TRUE(Errors().empty()) << "the game says it, in its own words";

    first.SetInt("currentLevel", 8);
    ASSERT_TRUE(first.Save());
    // The copy started earlier, or later, holding level 3 in memory: nothing it does reaches the file.
    second.SetInt("currentLevel", 3);
    second.SetInt("other", 1);
    EXPECT_FALSE(second.Save());
    // Gives no result to check, so the read of level 8 below is what shows it wrote nothing.
    second.SaveIfDirty();
    EXPECT_EQ(PrefsStore::Open(dir_).GetInt("currentLevel"), 8);
    EXPECT_FALSE(second.TakeOver()) << "the first copy still runs";

    // Once the writer has gone, the other copy may take over, and it plays
    // on from the file, not from what it held.
    first = PrefsStore::InMemory();
    const std::uint64_t generation = second.Generation();
    ASSERT_TRUE(second.TakeOver());
    EXPECT_EQ(second.GetAccess(), PrefsStore::Access::Writer);
    // The generation goes up when the values are replaced wholesale, so code that has copied
    // values can tell it must read them again.
    EXPECT_EQ(second.Generation(), generation + 1);
    EXPECT_EQ(second.GetInt("currentLevel"), 8);
    // "other" existed only in this store's memory. Taking over drops it, as it does the stale
    // level 3.
    EXPECT_FALSE(second.HasKey("other"));
    second.SetInt("currentLevel", 9);
    EXPECT_TRUE(second.Save());
    EXPECT_EQ(PrefsStore::Open(dir_).GetInt("currentLevel"), 9);
}

TEST_F(StoreAccessTest, AStoreThatYieldsWritesNothingMore) {
    PrefsStore store = PrefsStore::Open(dir_);
    store.SetInt("currentLevel", 2);
    ASSERT_TRUE(store.Save());
    store.YieldToOtherWriter();
    EXPECT_EQ(store.GetAccess(), PrefsStore::Access::OtherWriter);
    store.SetInt("currentLevel", 0);
    EXPECT_FALSE(store.Save());
    // The temporary store is gone at the end of this statement. If it lived longer, it would
    // itself hold the lock and the next check would fail.
    EXPECT_EQ(PrefsStore::Open(dir_).GetInt("currentLevel"), 2);
    // It gave its lock up: a new copy is the writer.
    EXPECT_EQ(PrefsStore::Open(dir_).GetAccess(), PrefsStore::Access::Writer);
}

TEST_F(StoreAccessTest, AnUnchangedValueCostsNoWrite) {
    PrefsStore store = PrefsStore::Open(dir_);
    store.SetInt("currentLevel", 4);
    ASSERT_TRUE(store.Save());
    const auto written = fs::last_write_time(file_);
    for (int i = 0; i < 1000; ++i) {
        store.SetInt("currentLevel", 4);
        // Setting an equal value leaves the store clean, and saving a clean store succeeds without
        // touching the file.
        ASSERT_TRUE(store.Save());
    }
    EXPECT_EQ(store.WriteCount(), 1u);
    // Checks the file itself, so a write that the store forgot to count would also be noticed.
    EXPECT_EQ(fs::last_write_time(file_), written);
    store.SetInt("currentLevel", 5);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(store.WriteCount(), 2u);
}

TEST_F(StoreAccessTest, ADeferredSaveIsWrittenLaterAndSaveIfDirtyWritesAtOnce) {
    PrefsStore store = PrefsStore::Open(dir_);
    store.DeferSaves(true);
    store.SetInt("currentLevel", 3);
    // In deferred mode, true means the save was accepted and not that anything is on disk yet.
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(store.WriteCount(), 0u) << "a deferred save writes nothing yet";
    EXPECT_FALSE(fs::exists(file_));
    store.SetInt("tick", 1);  // changed after the save, before the write: written with it
    store.WriteDeferred();
    EXPECT_EQ(store.WriteCount(), 1u);
    store.WriteDeferred();
    EXPECT_EQ(store.WriteCount(), 1u) << "one save, one write";
    store.SetInt("currentLevel", 4);
    ASSERT_TRUE(store.Save());
    // Writes the waiting save and settles it too, which is why the WriteDeferred below finds
    // nothing and the count stays at 2.
    store.SaveIfDirty();  // the page is hidden: written now, not at the next frame
    EXPECT_EQ(store.WriteCount(), 2u);
    store.WriteDeferred();
    EXPECT_EQ(store.WriteCount(), 2u);
    ASSERT_EQ(store.GetAccess(), PrefsStore::Access::Writer);
    store = PrefsStore::InMemory();  // lets the folder's lock go
    PrefsStore reread = PrefsStore::Open(dir_);
    EXPECT_EQ(reread.GetInt("currentLevel"), 4);
    EXPECT_EQ(reread.GetInt("tick"), 1);
}

// The file a store meets at its path, made by `make` in `dir`.
struct BadFileCase {
    const char* name;
    // Gets the full path of prefs.json in a freshly emptied folder and must put something there.
    void (*make)(const fs::path& file);
    const char* said;  // part of the one log line
};

// Opening a pipe for reading normally waits until a writer appears, so the store has to learn what
// the file is before it opens it in a way that can block. ASSERT needs a function returning void,
// as this one does.
void MakeFifo(const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }
// /dev/zero never reaches an end, so reading it whole would not finish.
void MakeLinkToZero(const fs::path& file) { fs::create_symlink("/dev/zero", file); }
// The JSON is complete and valid, which leaves the size as the only reason to refuse it: 2u << 20
// is 2097152 bytes against a limit of 1048576.
void MakeHuge(const fs::path& file) {
    // 200 MB would make the point, 2 MiB does it faster: the size is refused before reading.
    Spit(file, R"({"format": 1, "values": {"x": {"string": ")" + std::string(2u << 20, 'a') + "\"}}}");
}
// A million characters stay just under 1 MiB, so this file passes the size limit and fails in the
// parser instead. It also tests that the bad text is not copied into the log line.
void MakeUnterminated(const fs::path& file) {
    Spit(file, R"({"format": 1, "values": {"x": {"string": ")" + std::string(1000000, 'a'));
}

TEST_F(StoreAccessTest, AFileThatIsNoSettingsFileIsSetAsideWithOneShortLine) {
    const BadFileCase cases[] = {
        {"a pipe, which would hang the start", MakeFifo, "a pipe"},
        {"a link to an endless device", MakeLinkToZero, "a device"},
        {"a file over 1 MiB", MakeHuge, "more than a settings file can be"},
        {"a long unterminated string", MakeUnterminated, "not valid JSON"},
    };
    for (const BadFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Log::ClearLines();
        c.make(file_);
        PrefsStore store = PrefsStore::Open(dir_);
        EXPECT_TRUE(store.Keys().empty());
        const std::vector<std::string> errors = Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.said), std::string::npos) << errors[0];
        EXPECT_LT(errors[0].size(), 600u) << "one line of bounded length";
        // symlink_status looks at the entry itself and does not follow it, so the link counts as
        // moved whatever it points to.
        EXPECT_TRUE(fs::exists(fs::symlink_status(dir_ / "prefs.json.corrupt")));
        EXPECT_FALSE(fs::exists(fs::symlink_status(file_)));
        store.SetInt("currentLevel", 1);
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(PrefsStore::Open(dir_).GetInt("currentLevel"), 1);
    }
}

// Makes `dir` unwritable even for root (CI runs as root): the immutable
// flag where the file system and our privileges allow it, else the mode bits.
// Answers how to undo it, or nothing when neither works here.
std::optional<std::function<void()>> MakeReadOnly(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        int flags = 0;
        // Reads the present flags first, so that the undo can put back exactly these and not just
        // clear one bit.
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            const int set = flags | FS_IMMUTABLE_FL;
            if (::ioctl(fd, FS_IOC_SETFLAGS, &set) == 0) {
                ::close(fd);
                // Captures by value because the function has returned and closed its descriptor by
                // the time this runs. It opens the folder again for itself.
                return [dir, flags] {
                    const int again = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
                    int old = flags;
                    ::ioctl(again, FS_IOC_SETFLAGS, &old);
                    ::close(again);
                };
            }
        }
        ::close(fd);
    }
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    // Tests the effect and does not trust the mode bits, since root may write regardless of them.
    // In that case the permissions are restored and the caller gets nothing.
    if (::access(dir.c_str(), W_OK) != 0) return [dir] { fs::permissions(dir, fs::perms::owner_all); };
    fs::permissions(dir, fs::perms::owner_all);
    return std::nullopt;
}

TEST_F(StoreAccessTest, AReadOnlyFolderPlaysFromItsFileAndSaysOnceThatNothingIsSaved) {
    SaveLevel(6);
    // Kept for the last check, which shows that the file came through all the refused saves
    // unchanged.
    const std::string before = Slurp(file_);
    const auto undo = MakeReadOnly(dir_);
    if (!undo) GTEST_SKIP() << "no way to make a folder read-only here";
    PrefsStore store = PrefsStore::Open(dir_);
    EXPECT_EQ(store.GetAccess(), PrefsStore::Access::ReadOnlyFolder);
    EXPECT_EQ(store.GetInt("currentLevel"), 6) << "the progress is there to play from";
    // This one line comes from the open. The count is checked again after Save, SaveIfDirty and
    // TakeOver have all been refused.
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("will not be saved"), std::string::npos) << Errors()[0];
    store.SetInt("currentLevel", 7);
    EXPECT_FALSE(store.Save());
    store.SaveIfDirty();
    EXPECT_FALSE(store.TakeOver());
    EXPECT_EQ(Errors().size(), 1u) << "said once";
    EXPECT_EQ(store.GetInt("currentLevel"), 7) << "plays on in memory";
    (*undo)();
    EXPECT_EQ(Slurp(file_), before);
}

TEST_F(StoreAccessTest, CheckedReadsGiveNothingAndNameTheKeyOnceForABadValue) {
    // All of these load as valid entries, so the errors counted below come from the checked reads.
    // -2147483648 fits an int and 3e38 fits a float; they fail only against the ranges 0 to 20 and
    // 0 to 1.
    Spit(file_, R"({"format": 1, "values": {
        "level": {"int": 4}, "negative": {"int": -1}, "lowest": {"int": -2147483648},
        "asFloat": {"float": 2.0}, "vol": {"float": 0.5}, "loud": {"float": 1.5}, "huge": {"float": 3e38},
        "volInt": {"int": 1}, "volText": {"string": "0.7"}}})");
    const PrefsStore store = PrefsStore::Open(dir_);
    struct IntCase {
        const char* key;
        // Empty means the read must give nothing, whether the key is absent, out of range or of
        // another type.
        std::optional<int> want;
    };
    for (const IntCase& c : {IntCase{"level", 4}, IntCase{"negative", std::nullopt}, IntCase{"lowest", std::nullopt},
                             IntCase{"asFloat", std::nullopt}, IntCase{"missing", std::nullopt}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.CheckedInt(c.key, 0, 20), c.want);
    }
    struct FloatCase {
        const char* key;
        std::optional<float> want;
    };
    for (const FloatCase& c :
         {FloatCase{"vol", 0.5f}, FloatCase{"loud", std::nullopt}, FloatCase{"huge", std::nullopt},
          FloatCase{"volInt", std::nullopt}, FloatCase{"volText", std::nullopt}, FloatCase{"missing", std::nullopt}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.CheckedFloat(c.key, 0.0f, 1.0f), c.want);
    }
    // Read twice: still one line per bad key, each naming it; a missing key is no fault.
    store.CheckedInt("negative", 0, 20);
    store.CheckedFloat("huge", 0.0f, 1.0f);
    const std::vector<std::string> errors = Errors();
    // Three lines come from the int reads (negative, lowest, asFloat) and four from the float
    // reads (loud, huge, volInt, volText). The repeated reads and the missing key add none.
    ASSERT_EQ(errors.size(), 7u);
    for (const char* key : {"negative", "lowest", "asFloat", "loud", "huge", "volInt", "volText"}) {
        int naming = 0;
        for (const std::string& e : errors) naming += e.find(std::string("\"") + key + "\"") != std::string::npos;
        EXPECT_EQ(naming, 1) << key;
    }
}

}  // namespace
}  // namespace engine
