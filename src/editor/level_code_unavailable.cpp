// Level codes where no zlib is built in (the browser build for now).
#include "editor/level_code_pack.h"

namespace halfway::editor::pack {

bool Available() { return false; }

std::string Deflate(const std::string&) { return {}; }

bool Inflate(const std::string&, std::size_t, std::string&, std::string& error) {
    error = "level codes cannot be read in this build of the game yet";
    return false;
}

}  // namespace halfway::editor::pack
