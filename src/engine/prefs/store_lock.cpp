#include "engine/prefs/store_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace engine {

StoreLock::StoreLock(StoreLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

StoreLock& StoreLock::operator=(StoreLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

StoreLock::~StoreLock() { Release(); }

void StoreLock::Release() {
    // Closing the last descriptor of the open file drops the flock.
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

StoreLock::Result StoreLock::Take(const std::filesystem::path& folder, std::string& error) {
    Release();
    const std::filesystem::path path = folder / kFileName;
    // O_NOFOLLOW: a link planted here must not make us create or lock a file elsewhere.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = std::generic_category().message(errno);
        return Result::Unsupported;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        fd_ = fd;
        return Result::Held;
    }
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return Result::HeldElsewhere;
    error = std::generic_category().message(err);
    return Result::Unsupported;
}

}  // namespace engine
