/*
 * Chooses the preferences folder: the one named by --prefs, else the platform's, which may not
 * exist.
 */
#include "app/commands.h"
#include "engine/sdl/pref_path.h"

namespace halfway::app {

std::optional<std::filesystem::path> ResolvePrefsFolder(const CommonOptions& options) {
    if (!options.prefsDir.empty()) return std::filesystem::path(options.prefsDir);
    return engine::sdl::PreferencesFolder("meet-halfway");
}

}  // namespace halfway::app
