#pragma once

#include <functional>

namespace engine {
class Scene;
}

namespace halfway {
class LevelController;
}

namespace halfway::editor {

// How the game opens the level editor; set by the app where the editor is
// built in, unset elsewhere (then no entry shows).
std::function<void(engine::Scene&)>& EditorOpener();

// The title screen's "editor" button, shown while the title is.
void AddTitleEditorButton(engine::Scene& scene, LevelController& flow);

}  // namespace halfway::editor
