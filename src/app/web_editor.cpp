/*
 * Connects the level editor to the web page it runs in. Context builds an editor context whose
 * callbacks reach the clipboard, the text prompt, the page's address and the persistent folder.
 * UseEditorInBrowser installs an opener that makes such a context when the editor is opened, while
 * OpenLinkedLevel replaces the scene's builder when the address carries a level. It only sets the
 * builder, so the caller must set the game's builder before the call and load the scene after it.
 */
#include "app/web_editor.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "editor/editor_entry.h"
#include "editor/editor_scene.h"
#include "editor/level_code.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene.h"
#include "engine/web/web_storage.h"

namespace halfway::app {
namespace {

// clang-format off
EM_JS(char*, halfway_page_address, (), {
    const text = window.location.href;
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

// The level stays in the address only until it has been opened, so a reload
// goes to the game.
EM_JS(void, halfway_forget_level_link, (), {
    if (window.location.hash.indexOf("level=") >= 0)
        history.replaceState(null, "", window.location.pathname + window.location.search);
});
// clang-format on

std::string PageAddress() {
    // The script side allocates this buffer with _malloc, sized in UTF-8 bytes plus the
    // terminator, so it is copied and then freed here.
    char* text = halfway_page_address();
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

std::string PrefsFolder() { return "/prefs"; }

// Returns null, after logging the reason, when the context cannot be made, so callers test the
// result. The callbacks keep a bare pointer to the scene's platform, which must outlive the
// context.
std::shared_ptr<editor::EditorContext> Context(engine::Scene& scene, std::function<void(engine::Scene&)> gameBuilder) {
    std::string error;
    auto context = editor::MakeEditorContext(std::filesystem::path(PrefsFolder()), "", error);
    if (!context) {
        engine::Log::Error("{0}", error);
        return nullptr;
    }
    engine::Platform* platform = &scene.GetPlatform();
    context->copyText = [platform](const std::string& text) { platform->SetClipboardText(text); };
    context->pasteText = [platform] { return platform->ClipboardText().value_or(""); };
    context->shareText = [](const std::string& code) {
        std::string page = PageAddress();
        // Drops any old fragment, so "page?a=1#old" becomes "page?a=1#level=CODE". With no '#',
        // find gives npos and substr keeps the whole address.
        page = page.substr(0, page.find('#'));
        return page + "#level=" + code;
    };
    context->persist = [] { engine::web::FlushPersistentFolder(); };
    context->askText = [platform](const std::string& question, const std::string& current) {
        return platform->AskText(question, current);
    };
    context->leave = [gameBuilder](engine::Scene& s) {
        // The builder is replaced before the reload is requested, so the reload builds the game
        // and not the editor again.
        s.SetBuilder(gameBuilder);
        s.RequestReload();
    };
    return context;
}

}  // namespace

void UseEditorInBrowser(const char*, std::function<void(engine::Scene&)> gameBuilder) {
    editor::EditorOpener() = [gameBuilder](engine::Scene& scene) {
        if (auto context = Context(scene, gameBuilder)) editor::OpenEditor(scene, context);
    };
}

bool OpenLinkedLevel(engine::Scene& scene, std::function<void(engine::Scene&)> gameBuilder) {
    const std::string address = PageAddress();
    if (address.find("#level=") == std::string::npos) return false;
    // The address was copied above, so the code can still be decoded after the page's fragment is
    // cleared.
    halfway_forget_level_link();
    const editor::CodeLevel level = editor::DecodeLevel(address);
    if (!level) {
        engine::Log::Error("The link's level cannot be opened: {0}", level.error);
        auto context = Context(scene, gameBuilder);
        if (!context) return false;
        context->message = "the link's level cannot be opened: " + level.error;
        scene.SetBuilder([context](engine::Scene& s) { editor::BuildEditorScene(s, context); });
        return true;
    }
    // Copied so that the builder and the "edit a copy" callback can hold the level by value; both
    // run after this function has returned.
    const LevelData data = *level.level;
    scene.SetBuilder([data, gameBuilder](engine::Scene& s) {
        editor::BuildSharedLevelScene(
            s, data,
            [data, gameBuilder](engine::Scene& at) {
                if (auto context = Context(at, gameBuilder)) editor::OpenCopyInEditor(at, context, data);
            },
            [gameBuilder](engine::Scene& at) {
                at.SetBuilder(gameBuilder);
                at.RequestReload();
            });
    });
    return true;
}

}  // namespace halfway::app
