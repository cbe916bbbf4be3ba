#pragma once

#include <filesystem>
#include <optional>

namespace engine::sdl {

// The per-user folder for saved preferences (on Linux under
// ~/.local/share/), created if needed; nullopt when the system has none.
std::optional<std::filesystem::path> PreferencesFolder(const char* appName);

}  // namespace engine::sdl
