#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/prefs/prefs_store.h"
#include "engine/render/draw_list.h"
#include "engine/scene/scene.h"

namespace engine {

class SdlAudio;

struct SdlOptions {
    std::string title = "Meet Halfway";
    int width = 1200;
    int height = 800;
    bool fullScreen = false;
    bool vsync = true;
    std::filesystem::path assets;
    std::string fontPath;                              // empty: found through fontconfig
    std::optional<std::filesystem::path> prefsFolder;  // none: kept in memory
    int maxFrames = 0;                                 // 0: until the player quits
};

// The game in a window: SDL2 video, input, audio and the frame loop. The
// scene is built by the caller through GetScene().SetBuilder(...).Load().
class SdlBackend {
public:
    // Null, with `error` set, when the window, renderer or font cannot be had.
    static std::unique_ptr<SdlBackend> Create(const SdlOptions& options, std::string& error);
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    Scene& GetScene();
    PrefsStore& Prefs();
    SdlAudio& Audio();

    // Runs frames until the window closes, the game quits or maxFrames pass;
    // returns the number of frames run.
    int Run();
    // One frame of `dt` seconds: events, the scene, drawing, presenting.
    // False once the player asked to quit.
    bool Frame(float dt);

    // What the window shows now, as a PNG.
    bool SaveScreenshot(const std::filesystem::path& file, std::string& error);

    // Seconds from Create to the first frame on screen.
    double StartupSeconds() const;
    // What the last frame painted and presented.
    const DrawList& LastDrawList() const;

private:
    struct Impl;
    explicit SdlBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
