/*
 * Reads a file in chunks of up to 64 KiB into a string that is left empty on failure; the file
 * closes on every return path.
 */
#include "engine/file/read_file.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace engine {

ReadResult ReadFileUpTo(const std::filesystem::path& path, std::size_t maxBytes, std::string& out) {
    out.clear();
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return ReadResult::CannotOpen;
    char chunk[64 * 1024];
    while (out.size() <= maxBytes) {
        // With a limit of 100, a longer file stops at 101 bytes and still gives Ok.
        const std::size_t want = std::min(sizeof chunk, maxBytes + 1 - out.size());
        const std::size_t got = std::fread(chunk, 1, want, file.get());
        out.append(chunk, got);
        if (got < want) break;
    }
    if (std::ferror(file.get())) {
        out.clear();
        return ReadResult::CannotRead;
    }
    return ReadResult::Ok;
}

}  // namespace engine
