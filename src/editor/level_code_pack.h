#pragma once

#include <cstddef>
#include <string>

// How a level code's text is packed (zlib's deflate), kept apart so a build
// without zlib still builds; used by level_code.cpp only.
namespace halfway::editor::pack {

// False in a build with no zlib: there codes can be neither made nor read.
bool Available();
std::string Deflate(const std::string& text);
// Unpacks at most maxBytes, or says why not.
bool Inflate(const std::string& packed, std::size_t maxBytes, std::string& out, std::string& error);

}  // namespace halfway::editor::pack
