#pragma once

#include <functional>

namespace engine {
class Scene;
}

namespace halfway::app {

// The level editor in a web page: its entry on the title and in the menu,
// its levels and autosave kept with the saved progress in the browser's
// storage (`prefsFolder`), codes shared as links to this page.
void UseEditorInBrowser(const char* prefsFolder, std::function<void(engine::Scene&)> gameBuilder);

// A page opened with "#level=CODE" plays that level, with "edit a copy";
// false (and nothing changed) when the page's address has no level.
bool OpenLinkedLevel(engine::Scene& scene, std::function<void(engine::Scene&)> gameBuilder);

}  // namespace halfway::app
