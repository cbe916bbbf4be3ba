#pragma once

#include <functional>
#include <memory>

#include "editor/editor_context.h"
#include "level_format/level_data.h"

namespace engine {
class Scene;
}

namespace halfway::editor {

// Names of the editor scene's objects, for tests and tools.
namespace editor_names {
inline constexpr const char* kBoardArea = "EditorBoardArea";
inline constexpr const char* kStatus = "EditorStatus";
inline constexpr const char* kMessage = "EditorMessage";
inline constexpr const char* kTools = "EditorTools";
inline constexpr const char* kBackToEditor = "BackToEditor";
inline constexpr const char* kMyLevels = "MyLevels";
inline constexpr const char* kEditACopy = "EditACopy";
}  // namespace editor_names

// The level editor: the board drawn with the game's tiles, the tools down
// the side, the actions along the top, the hands' settings below, and the
// proof's word on the level under the board. The context outlives the
// scene, so a play test can come back to where the author was.
void BuildEditorScene(engine::Scene& scene, std::shared_ptr<EditorContext> context);

// The level of the editor played in the game's own single-level scene, with
// a way back; `watch` plays the proof's shortest solution by itself.
void BuildEditorPlayScene(engine::Scene& scene, std::shared_ptr<EditorContext> context, bool watch);

// Switches a scene to the editor or to its play test, at the end of the frame.
void OpenEditor(engine::Scene& scene, std::shared_ptr<EditorContext> context);
void OpenPlayTest(engine::Scene& scene, std::shared_ptr<EditorContext> context, bool watch);

// A shared level (a link's code) played on its own, with "edit a copy" and
// a way to the game.
void BuildSharedLevelScene(engine::Scene& scene, const LevelData& level, std::function<void(engine::Scene&)> editCopy,
                           std::function<void(engine::Scene&)> toGame);

// Opens the editor on a new copy of a level; unsaved work in the context is
// saved first.
void OpenCopyInEditor(engine::Scene& scene, std::shared_ptr<EditorContext> context, const LevelData& level);

// A context for the editor: the autosave of the last session when there is
// one (it holds what was being edited when the game closed), else the file
// given, else a new board.
std::shared_ptr<EditorContext> MakeEditorContext(const std::optional<std::filesystem::path>& prefsFolder,
                                                 const std::string& file, std::string& error);

}  // namespace halfway::editor
