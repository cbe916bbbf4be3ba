/*
 * Installs the handler that opens the editor inside the running scene. The preferences folder is
 * resolved once, at installation, while each opening makes a fresh context with no level file. If
 * that fails, the error is logged and the scene is left as it was.
 */
#include "app/editor_in_game.h"

#include "editor/editor_entry.h"
#include "editor/editor_scene.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene.h"

namespace halfway::app {

void UseEditorInGame(const CommonOptions& common, std::function<void(engine::Scene&)> gameBuilder) {
    const auto prefs = ResolvePrefsFolder(common);
    editor::EditorOpener() = [prefs, gameBuilder](engine::Scene& scene) {
        std::string error;
        auto context = editor::MakeEditorContext(prefs, "", error);
        if (!context) {
            engine::Log::Error("{0}", error);
            return;
        }
        engine::Platform* platform = &scene.GetPlatform();
        context->copyText = [platform](const std::string& text) { platform->SetClipboardText(text); };
        context->pasteText = [platform] { return platform->ClipboardText().value_or(""); };
        context->leave = [gameBuilder](engine::Scene& s) {
            // The builder is swapped before the reload is requested, so the reload builds the
            // game.
            s.SetBuilder(gameBuilder);
            s.RequestReload();
        };
        editor::OpenEditor(scene, context);
    };
}

}  // namespace halfway::app
