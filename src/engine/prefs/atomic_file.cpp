/*
 * Replaces a file by writing its new contents to a temporary sibling and renaming that over the
 * target. WriteFileAtomically builds a Writer for one call, and Run takes it through create,
 * write, sync, close, rename and directory sync in that order. Before each stage Fault asks the
 * hook whether to break it, and Stop then picks between a simulated crash, which leaves the disk
 * as it is, and an ordinary failure, which cleans up. AtomicTempFiles finds leftovers by the same
 * name mark that UniqueTempPath puts in.
 */
#include "engine/prefs/atomic_file.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>

namespace engine {
namespace {

std::string ErrorText(int err) { return std::generic_category().message(err); }

constexpr std::string_view kTempMark = ".tmp-";

// A name no other write uses: two copies of the game, or two writes in one,
// never share a temporary file.
std::filesystem::path UniqueTempPath(const std::filesystem::path& path) {
    static std::atomic<unsigned> next{0};
    std::filesystem::path temp = path;
    // Appending to the path adds no separator, so the temporary stays in the target's directory,
    // where rename can replace the target without crossing file systems. In process 812 the first
    // name for prefs.json is prefs.json.tmp-812-0.
    temp += fmt::format("{}{}-{}", kTempMark, ::getpid(), next.fetch_add(1));
    return temp;
}

// Closes on every path out, including a simulated crash (a dead process
// holds no descriptors either).
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Gives up ownership: with fd_ at -1 the destructor skips its close, so a number the system
    // may have handed out again is not closed twice.
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// One write may accept only part of the data: if 4 of 10 bytes go through, the loop continues with
// the other 6. On false, errno still holds the cause for Failed to report.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

class Writer {
public:
    Writer(const std::filesystem::path& path, const AtomicWriteHook& hook)
        : path_(path), temp_(UniqueTempPath(path)), hook_(hook) {}

    std::optional<std::string> Run(std::string_view contents) {
        if (Fault(AtomicWriteStage::CreateTemp)) return Stop("create", temp_);
        // O_EXCL and O_NOFOLLOW: a file or link planted at the name is never written through.
        constexpr int kCreate = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
        int raw = ::open(temp_.c_str(), kCreate, 0666);
        // Only a name already taken is retried, up to 16 times with a fresh name; any other error
        // goes straight to Failed. As temp_exists_ is still false there, a file owned by someone
        // else is not unlinked.
        for (int tries = 0; raw < 0 && errno == EEXIST && tries < 16; ++tries) {
            temp_ = UniqueTempPath(path_);
            raw = ::open(temp_.c_str(), kCreate, 0666);
        }
        Fd fd(raw);
        if (fd.get() < 0) return Failed("create", temp_);
        // From here on a failure must not leave the temp file behind.
        temp_exists_ = true;

        if (Fault(AtomicWriteStage::WriteTemp)) {
            // A crash mid-write leaves a torn file, which is what readers must survive.
            if (crashed_) WriteAll(fd.get(), contents.substr(0, contents.size() / 2));
            return Stop("write", temp_);
        }
        if (!WriteAll(fd.get(), contents)) return Failed("write", temp_);

        if (Fault(AtomicWriteStage::SyncTemp)) return Stop("sync", temp_);
        if (::fsync(fd.get()) != 0) return Failed("sync", temp_);

        if (Fault(AtomicWriteStage::CloseTemp)) {
            if (crashed_) return Crashed();
            ::close(fd.Release());
            // The real close above may have changed errno, so the simulated error is set again
            // before Failed reads it.
            errno = EIO;
            return Failed("close", temp_);
        }
        if (::close(fd.Release()) != 0) return Failed("close", temp_);

        if (Fault(AtomicWriteStage::Rename)) return Stop("rename", temp_);
        if (::rename(temp_.c_str(), path_.c_str()) != 0) return Failed("rename", temp_, " over " + path_.string());
        // The temporary name is gone once the rename succeeds, so a later directory sync failure
        // has nothing to unlink.
        temp_exists_ = false;

        if (Fault(AtomicWriteStage::SyncDirectory)) return Stop("sync directory", Directory());
        return SyncDirectory();
    }

private:
    // True when the hook breaks this stage; sets errno as the real call would.
    bool Fault(AtomicWriteStage stage) {
        // Recorded before the hook runs, because Crashed names this stage and Failed chooses its
        // wording by it.
        stage_ = stage;
        // An empty std::function throws when called, so a missing hook counts as no fault.
        const AtomicWriteFault f = hook_ ? hook_(stage) : AtomicWriteFault::None;
        crashed_ = f == AtomicWriteFault::Crash;
        faulted_ = f != AtomicWriteFault::None;
        if (faulted_) errno = EIO;
        return faulted_;
    }

    std::optional<std::string> Stop(std::string_view what, const std::filesystem::path& where) {
        if (crashed_) return Crashed();
        return Failed(what, where);
    }

    std::optional<std::string> Crashed() {
        return fmt::format("Could not save {}: simulated crash before stage '{}'.", path_.string(), ToString(stage_));
    }

    std::optional<std::string> Failed(std::string_view what, const std::filesystem::path& where,
                                      std::string_view extra = {}) {
        // Saved first, since unlink and the string building below can overwrite errno.
        const int err = errno;
        if (temp_exists_) ::unlink(temp_.c_str());
        if (stage_ == AtomicWriteStage::SyncDirectory) {
            // The new contents are in place already; only their durability is in doubt.
            return fmt::format("Wrote {} but it may not survive a power loss: {} {} failed: {}.", path_.string(), what,
                               where.string(), ErrorText(err));
        }
        return fmt::format("Could not save {}: {} {}{} failed: {}.", path_.string(), what, where.string(), extra,
                           ErrorText(err));
    }

    std::filesystem::path Directory() const {
        std::filesystem::path dir = path_.parent_path();
        // A bare name such as prefs.json has an empty parent, and opening an empty path fails; "."
        // names the same directory.
        return dir.empty() ? std::filesystem::path(".") : dir;
    }

    std::optional<std::string> SyncDirectory() {
        const std::filesystem::path dir = Directory();
        Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (fd.get() < 0) return Failed("open directory", dir);
        // Some file systems cannot sync a directory at all; the data is as safe
        // there as it will ever be.
        if (::fsync(fd.get()) != 0 && errno != EINVAL) return Failed("sync directory", dir);
        return std::nullopt;
    }

    // This and hook_ are references, so the caller's arguments must outlive the Writer; the
    // temporary in WriteFileAtomically ends before they do.
    const std::filesystem::path& path_;
    std::filesystem::path temp_;
    const AtomicWriteHook& hook_;
    AtomicWriteStage stage_ = AtomicWriteStage::CreateTemp;
    bool temp_exists_ = false;
    bool faulted_ = false;
    bool crashed_ = false;
};

}  // namespace

std::string_view ToString(AtomicWriteStage stage) {
    switch (stage) {
        case AtomicWriteStage::CreateTemp:
            return "create temp";
        case AtomicWriteStage::WriteTemp:
            return "write temp";
        case AtomicWriteStage::SyncTemp:
            return "sync temp";
        case AtomicWriteStage::CloseTemp:
            return "close temp";
        case AtomicWriteStage::Rename:
            return "rename";
        case AtomicWriteStage::SyncDirectory:
            return "sync directory";
    }
    return "unknown";
}

std::vector<std::filesystem::path> AtomicTempFiles(const std::filesystem::path& path) {
    std::vector<std::filesystem::path> found;
    const std::string prefix = path.filename().string() + std::string(kTempMark);
    std::filesystem::path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    std::error_code ec;
    // The error_code forms keep a missing or unreadable directory from throwing: the loop ends and
    // whatever was found so far is returned.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().starts_with(prefix)) found.push_back(it->path());
    }
    // Directory iteration has no specified order, so sorting makes the result repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

std::optional<std::string> WriteFileAtomically(const std::filesystem::path& path, std::string_view contents,
                                               const AtomicWriteHook& hook) {
    return Writer(path, hook).Run(contents);
}

}  // namespace engine
