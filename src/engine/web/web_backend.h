#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/prefs_store.h"
#include "engine/render/draw_list.h"
#include "engine/scene/scene.h"

namespace engine {

class WebAudio;
class WebClipWorker;

struct WebOptions {
    std::string canvas = "#canvas";  // CSS selector of the canvas drawn on
    std::string assets = "/assets";
    std::optional<std::string> prefsFolder;  // none: kept in memory
    // The script of the Web Worker that renders long clips (WebClipWorker),
    // relative to the page; none: they render on the main thread.
    std::optional<std::string> clipWorker;
};

// How long the game's own work took in recent frames (events, the scene,
// building and painting the list), in milliseconds.
struct FrameTimes {
    std::size_t frames = 0;
    double mean = 0.0;
    double median = 0.0;
    double p95 = 0.0;
    double worst = 0.0;
    int worstFrame = -1;  // which frame that was
};

// The game in a web page: a 2D canvas, the page's input events, WebAudio and
// the animation-frame loop. The scene is built by the caller through
// GetScene().SetBuilder(...).Load(), as with the desktop backend; the
// preferences folder must be mounted before Create.
class WebBackend {
public:
    // Null, with `error` set, when the canvas cannot be drawn on.
    static std::unique_ptr<WebBackend> Create(const WebOptions& options, std::string& error);
    ~WebBackend();
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    Scene& GetScene();
    PrefsStore& Prefs();
    WebAudio& Audio();
    // Null when the options named none.
    const WebClipWorker* ClipWorker() const;

    // Has the browser decode all the art now (see WebPainter::LoadAllImages).
    void LoadAllImages();
    // Lets sound start: call from within a key, tap or click handler.
    void ResumeAudio();
    // Runs a frame on every animation frame of the page from now on.
    void Run();
    // One frame of `dt` seconds: pads, the scene, drawing (always, however
    // long the scene took: the frame loop's frames may put it off).
    void Frame(float dt);
    // Paints the last frame's draw list again (art not yet rasterised gets
    // its turn), without running the scene.
    void Repaint();
    // Has the painter make, in quiet frames to come, the art that a scene
    // built by `build` shows at each of `moments` (seconds from its start, in
    // order), at this canvas's size and safe area (WebPainter::Prepare): a
    // screen about to be shown, such as the first level while the title
    // waits, then comes in drawn. Done from now, in tasks of their own, and
    // again each time the canvas changes size (the page lowers its density
    // on a slow phone), while `wanted()` holds.
    void PrepareArtOf(std::function<void(Scene&)> build, std::vector<float> moments, bool (*wanted)());
    // How long a task of work done ahead (PrepareArtOf's) runs before it
    // gives the page a turn: on a phone a frame may be due.
    static constexpr double kTaskSliceMs = 10.0;
    // While `unhurried()` holds (no one is playing: the title, a level sliding
    // in) a frame may spend three times as long making art, so that play
    // starts with its art made. Repaints are unhurried.
    void SetUnhurriedWhile(bool (*unhurried)());

    int FramesRun() const;
    // Over the recent frames from the `since`th on (the first frame run is 0).
    FrameTimes RecentFrameTimes(int since = 0) const;
    const DrawList& LastDrawList() const;

private:
    struct Impl;
    explicit WebBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
