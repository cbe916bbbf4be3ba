/*
 * Copies the folder path SDL allocates into a filesystem path, then frees SDL's string; null
 * becomes nullopt.
 */
#include "engine/sdl/pref_path.h"

#include <SDL.h>

namespace engine::sdl {

std::optional<std::filesystem::path> PreferencesFolder(const char* appName) {
    char* path = SDL_GetPrefPath("", appName);
    if (path == nullptr) return std::nullopt;
    std::filesystem::path result(path);
    SDL_free(path);
    return result;
}

}  // namespace engine::sdl
