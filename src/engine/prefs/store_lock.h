#pragma once

#include <filesystem>
#include <string>

namespace engine {

// An advisory lock on a store's folder (flock on a lock file in it), held for
// as long as this object lives. The kernel drops it when the process dies, so
// a crash never leaves the folder locked.
class StoreLock {
public:
    static constexpr const char* kFileName = "prefs.lock";

    enum class Result {
        Held,           // this process is the store's one writer
        HeldElsewhere,  // another process (or another store in this one) holds it
        Unsupported,    // the file system has no locks; nothing can be said
    };

    StoreLock() = default;
    StoreLock(StoreLock&& other) noexcept;
    StoreLock& operator=(StoreLock&& other) noexcept;
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    ~StoreLock();

    // Tries once, without waiting. `error` says why for Unsupported.
    Result Take(const std::filesystem::path& folder, std::string& error);
    bool Held() const { return fd_ >= 0; }
    void Release();

private:
    int fd_ = -1;
};

}  // namespace engine
