#include <cstdio>

#include "app/commands.h"
#include "engine/headless/headless_backend.h"
#include "engine/log/log.h"
#include "engine/platform/version.h"
#include "scene/game_scene.h"

namespace halfway::app {

int RunPlay(const CommonOptions& common, const PlayOptions& options) {
    const int frames = options.frames;
    std::printf("Meet Halfway %s\n", engine::kApplicationVersion);
    std::printf("The window is not part of this build yet: running the game headless for %d frames.\n", frames);
    const auto folder = ResolvePrefsFolder(common);
    auto backend = folder ? std::make_unique<engine::HeadlessBackend>(*folder)
                          : std::make_unique<engine::HeadlessBackend>();
    if (!folder) engine::Log::Error("No preferences folder on this system; progress will not be kept.");
    engine::Scene& scene = backend->GetScene();
    scene.SetBuilder(BuildGameScene);
    scene.Load();
    backend->Step(frames);
    std::printf("Ran %d frames; %zu objects in the scene.\n", frames, scene.Roots().size());
    return 0;
}

void AddPlayCommand(CLI::App& app, const CommonOptions& common, PlayOptions& options, int& exitCode) {
    auto* play = app.add_subcommand("play", "Play the game (the default)");
    play->add_option("--frames", options.frames, "Frames to run headless")->check(CLI::PositiveNumber);
    play->callback([&common, &options, &exitCode] { exitCode = RunPlay(common, options); });
}

}  // namespace halfway::app
