/*
 * Only the folder beside the binary is checked for both subfolders; the environment's path and the
 * built-in one are returned unchecked.
 */
#include "app/data_folder.h"

#include <cstdlib>
#include <system_error>

namespace halfway::app {
namespace {

bool HasData(const std::filesystem::path& folder) {
    std::error_code ec;
    return std::filesystem::is_directory(folder / "assets", ec) && std::filesystem::is_directory(folder / "levels", ec);
}

}  // namespace

std::filesystem::path DataFolder() {
    // An empty variable counts as unset, so the search goes on.
    if (const char* env = std::getenv("HALFWAY_DATA"); env && *env) return env;
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && HasData(self.parent_path())) return self.parent_path();
    return HALFWAY_DATA_DIR;
}

}  // namespace halfway::app
