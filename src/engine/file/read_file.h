#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

// Reads at most `maxBytes + 1` bytes of a file, so a caller tells a file at
// its limit from a longer one. Through the C library rather than iostreams:
// the browser build would otherwise carry the C++ library's stream and
// locale code for three reads. On a failure errno says why.
enum class ReadResult { Ok, CannotOpen, CannotRead };
ReadResult ReadFileUpTo(const std::filesystem::path& path, std::size_t maxBytes, std::string& out);

}  // namespace engine
