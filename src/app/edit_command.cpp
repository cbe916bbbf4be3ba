// `halfway edit [FILE]`: the level editor in a window. `--headless` runs it
// without one for checks, and `--png` pictures its last frame.
#include "app/edit_command.h"

#include <cstdio>
#include <memory>
#include <string>

#include "app/commands.h"
#include "app/data_folder.h"
#include "editor/editor_scene.h"
#include "editor/editor_script.h"
#include "engine/headless/headless_backend.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/render/scene_renderer.h"
#include "engine/sdl/scene_picture.h"
#include "engine/sdl/sdl_backend.h"
#include "level_format/level_text.h"

namespace halfway::app {
namespace {

constexpr int kBadInput = 2;

// Filled in while the command line is parsed and read by Run afterwards.
struct EditArgs {
    std::string file;
    std::string fontFile;
    std::string script;  // editor commands run before the first frame (docs/sim.md)
    int width = 1200;
    int height = 800;
    // 0 means not given, since the option itself refuses 0. A headless run then takes 30 steps,
    // while a window gets the 0 as its maxFrames.
    int frames = 0;
    bool headless = false;
    std::string pngFile;
};

// Both lambdas hold the platform by reference, so it has to stay alive for as long as the context
// may copy or paste. A clipboard with nothing to give pastes as empty text.
void UseClipboard(editor::EditorContext& context, engine::Platform& platform) {
    context.copyText = [&platform](const std::string& text) { platform.SetClipboardText(text); };
    context.pasteText = [&platform] { return platform.ClipboardText().value_or(""); };
}

// Returns 2 when the level or script is refused, 1 when the picture or the window fails, and 0
// otherwise. The script comes first, so both the headless run and the window start from the level
// it leaves.
int Run(const CommonOptions& common, const EditArgs& args) {
    const auto prefs = ResolvePrefsFolder(common);
    std::string error;
    auto context = editor::MakeEditorContext(prefs, args.file, error);
    if (!context) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return kBadInput;
    }
    if (!args.script.empty()) {
        const auto text = level_text::ReadTextFile(args.script, 1 << 20);
        if (!text.error.empty()) {
            std::fprintf(stderr, "%s\n", text.error.c_str());
            return kBadInput;
        }
        // The script works in a session of its own, started from the context's document and file.
        // On a failure the run ends before Replace, and the output gathered so far is not printed.
        editor::EditorSession session(context->editor.Doc());
        session.file = context->file;
        std::string out;
        if (const std::string e = session.Run(text.text, args.script, out); !e.empty()) {
            std::fprintf(stderr, "%s\n", e.c_str());
            return kBadInput;
        }
        // Hands the script's result to the editor the scene will show. It has to happen before the
        // scene is built below.
        context->editor.Replace(session.Editor().Doc());
        std::fwrite(out.data(), 1, out.size(), stdout);
    }
    // Asking for a picture is enough to run without a window; --headless need not be given too.
    if (args.headless || !args.pngFile.empty()) {
        engine::HeadlessBackend backend;
        UseClipboard(*context, backend.GetScene().GetPlatform());
        engine::Scene& scene = backend.GetScene();
        // The lambda holds its own copy of the context pointer, so each build of the scene works
        // on the same editor state. The builder is set before Load so that there is something to
        // build.
        scene.SetBuilder([context](engine::Scene& s) { editor::BuildEditorScene(s, context); });
        scene.Load();
        engine::PrepareScreen(scene, {static_cast<float>(args.width), static_cast<float>(args.height)});
        // The steps come before the status line and the picture, so both show the state after the
        // last one: --frames 5 gives the fifth step.
        backend.Step(args.frames > 0 ? args.frames : 30);
        std::printf("%s\n", context->proof.Status().c_str());
        if (!args.pngFile.empty() && !engine::SaveScenePicture(scene, args.width, args.height, DataFolder() / "assets",
                                                               args.fontFile, args.pngFile, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    // The window path. Without a preferences folder the editor still opens, and the log says that
    // it cannot autosave.
    engine::SdlOptions sdl;
    sdl.width = args.width;
    sdl.height = args.height;
    sdl.assets = DataFolder() / "assets";
    sdl.fontPath = args.fontFile;
    sdl.prefsFolder = prefs;
    sdl.maxFrames = args.frames;
    if (!prefs) engine::Log::Error("No preferences folder on this system; the editor cannot autosave.");
    std::unique_ptr<engine::SdlBackend> backend = engine::SdlBackend::Create(sdl, error);
    if (!backend) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    engine::Scene& scene = backend->GetScene();
    // The platform is reached through the backend's scene, so the clipboard can be joined up only
    // once the backend exists.
    UseClipboard(*context, scene.GetPlatform());
    scene.SetBuilder([context](engine::Scene& s) { editor::BuildEditorScene(s, context); });
    scene.Load();
    backend->Run();
    return 0;
}

}  // namespace

// The options write into the shared EditArgs during parsing, after this function has returned; the
// callback's copy of the pointer keeps it alive. The common options and the exit code are held by
// reference, so the caller must keep both until parsing is over.
void AddEditCommand(CLI::App& app, const CommonOptions& common, int& exitCode) {
    auto args = std::make_shared<EditArgs>();
    auto* edit = app.add_subcommand("edit", "Make a level: the level editor (docs/editor.md)");
    edit->add_option("level", args->file, "The level file to edit; a new one when it does not exist")
        ->type_name("FILE");
    edit->add_option("--font", args->fontFile, "Font file to use instead of the system's")->type_name("FILE");
    edit->add_option("--width", args->width, "Window or picture width")->check(CLI::Range(320, 8192));
    edit->add_option("--height", args->height, "Window or picture height")->check(CLI::Range(200, 8192));
    edit->add_option("--frames", args->frames, "Quit after this many frames")->check(CLI::PositiveNumber);
    edit->add_flag("--headless", args->headless, "Run without a window (for checks)");
    edit->add_option("--script", args->script, "Editor commands to run first (docs/sim.md)")->type_name("FILE");
    edit->add_option("--png", args->pngFile, "Run headless and picture the last frame into this PNG")
        ->type_name("FILE");
    edit->callback([&common, args, &exitCode] { exitCode = Run(common, *args); });
}

}  // namespace halfway::app
