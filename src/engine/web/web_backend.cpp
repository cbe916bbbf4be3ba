#include "engine/web/web_backend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <optional>

#include "engine/audio/audio_clip.h"
#include "engine/log/log.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text_label.h"
#include "engine/web/web_audio.h"
#include "engine/web/web_canvas.h"
#include "engine/web/web_clip_worker.h"
#include "engine/web/web_input.h"
#include "engine/web/web_painter.h"
#include "engine/web/web_platform.h"
#include "engine/web/web_storage.h"
#include "engine/web/web_text_layouter.h"

namespace engine {
namespace {

constexpr double kFirstFrame = 1.0 / 60.0;
constexpr std::size_t kTimedFrames = 600;  // ten seconds at 60 Hz
// A clip that must render on the main thread waits until the screen has been
// shown whole for this many frames: the player sees the game, not a blank page.
constexpr int kSettledFramesBeforeLongWork = 2;
// An update this long (the one that builds a level, on a slow phone) is not
// drawn in the same frame: the picture waits one frame, and neither frame
// holds the screen for the build and the drawing together.
constexpr double kLongUpdateMs = 12.0;

// clang-format off
// Left, right, top, bottom: what the page last read of the display's safe
// area (0 where it has none, or before the page has read it).
EM_JS(void, halfway_page_safe_area, (double* out), {
    if (Module.readSafeArea) Module.readSafeArea();
    var s = Module.safeArea;
    for (var i = 0; i < 4; i++) HEAPF64[(out >> 3) + i] = s && s[i] > 0 ? s[i] : 0;
});
// clang-format on

}  // namespace

struct WebBackend::Impl {
    PrefsStore prefs = PrefsStore::InMemory();
    std::unique_ptr<WebPlatform> platform;
    std::unique_ptr<Scene> scene;
    std::shared_ptr<const TextLayouter> layouter;
    std::unique_ptr<WebPainter> painter;
    std::unique_ptr<WebInput> input;
    std::unique_ptr<WebClipWorker> clipWorker;
    std::unique_ptr<WebAudio> audio;
    DrawList list;
    std::uint64_t flushedWrites = 0;
    double lastTime = 0.0;
    int frames = 0;
    int settledFrames = 0;       // painted with every image in
    bool drawingPutOff = false;  // the last frame's update was long and it drew nothing
    struct TimedFrame {
        int frame;
        double ms;
    };
    std::vector<TimedFrame> workTimes;  // a ring of kTimedFrames
    bool running = false;

    // A screen whose art is made before it shows (see PrepareArtOf).
    struct ArtAhead {
        std::function<void(Scene&)> build;
        bool (*wanted)() = nullptr;
        std::vector<float> moments;  // seconds from its start, in order
        Vec2 preparedFor;            // the canvas size its art was made at
        bool queued = false;
        // Under way: the scene, how far it has run and the next moment.
        std::unique_ptr<Scene> scratch;
        Vec2 preparingFor;
        float t = 0.0f;
        std::size_t next = 0;
    };
    std::optional<ArtAhead> artAhead;
    bool (*unhurried)() = nullptr;  // see SetUnhurriedWhile

    // In tasks of their own of kTaskSliceMs or so: building and running the
    // scene to the last moment is some frames' work on a phone, and a frame
    // that falls due meanwhile (the title's) is not held up.
    void PrepareArtSoon() {
        if (!artAhead || artAhead->queued) return;
        artAhead->queued = true;
        emscripten_set_timeout([](void* self) { static_cast<Impl*>(self)->PrepareArt(); }, 0, this);
    }

    static constexpr float kPreparingStep = 0.1f;
    void PrepareArt() {
        const double began = emscripten_performance_now();
        if (!artAhead) return;
        ArtAhead& ahead = *artAhead;
        ahead.queued = false;
        if (!ahead.wanted() || ahead.moments.empty()) {
            artAhead.reset();
            return;
        }
        const CanvasGeometry geometry = ReadCanvasGeometry();
        const Vec2 size = SizeOf(geometry);
        if (!ahead.scratch || ahead.preparingFor != size) {
            ahead.scratch = std::make_unique<Scene>();
            ahead.scratch->SetBuilder(ahead.build);
            ahead.scratch->Load();
            ahead.preparingFor = size;
            ahead.t = 0.0f;
            ahead.next = 0;
            return PrepareArtSoon();
        }
        const Insets insets = SafeInsets(geometry);
        const float moment = ahead.moments[ahead.next];
        for (; ahead.t < moment && emscripten_performance_now() - began < kTaskSliceMs; ahead.t += kPreparingStep) {
            PrepareScreen(*ahead.scratch, size, insets);
            ahead.scratch->Frame(kPreparingStep);
        }
        if (ahead.t < moment) return PrepareArtSoon();
        DrawList art;
        BuildDrawList(*ahead.scratch, art);
        painter->Prepare(art, ahead.next == 0);
        if (++ahead.next < ahead.moments.size()) return PrepareArtSoon();
        ahead.scratch.reset();
        ahead.preparedFor = size;
    }

    ~Impl() {
        // The scene goes first: its components may still save or play sounds.
        scene.reset();
        Keep();
        input.reset();
        audio.reset();
        AudioClip::SetBackgroundRenderer(nullptr);
        clipWorker.reset();
        painter.reset();
        TextLayouter::SetDefault(nullptr);
    }

    // Writes what is unsaved and hands it to the browser's storage, whose
    // copy is what survives the page.
    void Keep() {
        prefs.SaveIfDirty();
        FlushIfWritten();
    }

    // A save is written at the end of the first quiet frame after the one
    // that asked for it (a level's start and its slide-in have enough to
    // do), and within half a second at most: then before the frame draws,
    // so that a long write (the session's first runs code not run before)
    // puts the drawing off to the next frame rather than adding to it.
    static constexpr double kQuietFrameMs = 6.0;
    static constexpr int kFramesASaveWaits = 30;
    int saveWaited = 0;
    void WriteSaveIfOverdue() {
        if (prefs.SaveDue() && saveWaited + 1 >= kFramesASaveWaits) WriteSave();
    }
    void WriteSaveWhenQuiet(double frameMs) {
        if (!prefs.SaveDue()) return;
        if (frameMs >= kQuietFrameMs && ++saveWaited < kFramesASaveWaits) return;
        WriteSave();
    }
    void WriteSave() {
        saveWaited = 0;
        prefs.WriteDeferred();
        FlushIfWritten();
    }

    void FlushIfWritten() {
        if (prefs.WriteCount() == flushedWrites) return;
        flushedWrites = prefs.WriteCount();
        web::FlushPersistentFolder();
    }

    // The page went to the background or came back. Hidden, it gets no
    // frames and may never get another: the game is told at once (it pauses),
    // the store is kept, held controls let go and the sound stops.
    void PageHidden(bool hidden) {
        if (hidden) {
            input->FocusLost();
            scene->ApplicationPause(true);
            Keep();
            audio->SetPageHidden(true);
        } else {
            audio->SetPageHidden(false);
            scene->ApplicationPause(false);
        }
    }

    // The safe area's insets as the page reads them (CSS pixels, see page.js),
    // in canvas pixels.
    static Insets SafeInsets(const CanvasGeometry& geometry) {
        double css[4] = {0.0, 0.0, 0.0, 0.0};
        halfway_page_safe_area(css);
        const Vec2 size = SizeOf(geometry);
        const float sx = geometry.cssWidth > 0.0 ? size.x / static_cast<float>(geometry.cssWidth) : 1.0f;
        const float sy = geometry.cssHeight > 0.0 ? size.y / static_cast<float>(geometry.cssHeight) : 1.0f;
        return {static_cast<float>(css[0]) * sx, static_cast<float>(css[1]) * sx, static_cast<float>(css[2]) * sy,
                static_cast<float>(css[3]) * sy};
    }

    static Vec2 SizeOf(const CanvasGeometry& geometry) {
        return {static_cast<float>(geometry.width), static_cast<float>(geometry.height)};
    }

    // `mayPutOffDrawing`: a long update leaves the drawing to the next frame,
    // which the frame loop runs; a frame run on its own is always drawn.
    void Frame(float dt, bool mayPutOffDrawing) {
        const double start = emscripten_performance_now();
        halfway_canvas_frame_began(unhurried && unhurried() ? 1 : 0);
        if (clipWorker) clipWorker->Pump();
        audio->Pump(settledFrames >= kSettledFramesBeforeLongWork);
        input->PollPads();
        const CanvasGeometry geometry = ReadCanvasGeometry();
        const Vec2 size = SizeOf(geometry);
        if (artAhead && artAhead->preparedFor != size) PrepareArtSoon();
        PrepareScreen(*scene, size, SafeInsets(geometry));
        scene->Frame(dt);
        WriteSaveIfOverdue();
        drawingPutOff = mayPutOffDrawing && !drawingPutOff && emscripten_performance_now() - start > kLongUpdateMs;
        if (!drawingPutOff) {
            BuildDrawList(*scene, list);
            painter->Paint(list);
            if (WebPainter::ImagesPending() == 0) ++settledFrames;
        }
        WriteSaveWhenQuiet(emscripten_performance_now() - start);
        FlushIfWritten();
        const TimedFrame timed{frames, emscripten_performance_now() - start};
        if (workTimes.size() < kTimedFrames)
            workTimes.push_back(timed);
        else
            workTimes[static_cast<std::size_t>(frames) % kTimedFrames] = timed;
        ++frames;
    }
};

WebBackend::WebBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

WebBackend::~WebBackend() {
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    emscripten_set_beforeunload_callback(nullptr, nullptr);
}

std::unique_ptr<WebBackend> WebBackend::Create(const WebOptions& options, std::string& error) {
    auto impl = std::make_unique<Impl>();
    if (!halfway_canvas_init(options.canvas.c_str())) {
        error = "The page has no canvas " + options.canvas + " to draw on, or the browser gives no 2D drawing.";
        return nullptr;
    }
    if (options.prefsFolder) {
        impl->prefs = PrefsStore::Open(*options.prefsFolder);
        // Saves wait for a quiet frame (WriteSaveWhenQuiet): the file is only
        // a cache until it is copied to IndexedDB, after the frame that wrote it.
        impl->prefs.DeferSaves(true);
        // A newer tab took the save: this one plays on without writing, until
        // the player takes it back ("play here"), which reads it afresh.
        Impl* raw = impl.get();
        web::OnWriterLockLost([raw] { raw->prefs.YieldToOtherWriter(); });
        impl->prefs.SetTakeOverHandler([raw] {
            web::TakeWriterLockBack([raw](bool ok) {
                if (ok) raw->prefs.TakeOver();
            });
        });
    }
    impl->platform = std::make_unique<WebPlatform>();
    impl->scene = std::make_unique<Scene>();
    impl->scene->SetPlatform(impl->platform.get());
    impl->scene->SetPrefs(&impl->prefs);

    impl->layouter = std::make_shared<WebTextLayouter>();
    TextLayouter::SetDefault(impl->layouter);
    impl->painter = std::make_unique<WebPainter>(options.assets);
    if (options.clipWorker) {
        impl->clipWorker = std::make_unique<WebClipWorker>(*options.clipWorker);
        AudioClip::SetBackgroundRenderer(impl->clipWorker.get());
    }
    impl->audio = std::make_unique<WebAudio>();
    impl->scene->SetAudio(impl->audio.get());
    WebAudio* audio = impl->audio.get();
    impl->input = std::make_unique<WebInput>(impl->scene->Input(), impl->scene->Events(), options.canvas,
                                             [audio] { audio->Resume(); });
    // Going to the background may be the last the page hears: pause and keep the store now.
    emscripten_set_visibilitychange_callback(impl.get(), EM_FALSE,
                                             [](int, const EmscriptenVisibilityChangeEvent* e, void* user) -> EM_BOOL {
                                                 static_cast<Impl*>(user)->PageHidden(e->hidden != 0);
                                                 return EM_FALSE;
                                             });
    emscripten_set_beforeunload_callback(impl.get(), [](int, const void*, void* user) -> const char* {
        static_cast<Impl*>(user)->Keep();
        return nullptr;  // no "leave the page?" question
    });
    return std::unique_ptr<WebBackend>(new WebBackend(std::move(impl)));
}

Scene& WebBackend::GetScene() { return *impl_->scene; }
PrefsStore& WebBackend::Prefs() { return impl_->prefs; }
WebAudio& WebBackend::Audio() { return *impl_->audio; }
const WebClipWorker* WebBackend::ClipWorker() const { return impl_->clipWorker.get(); }

void WebBackend::ResumeAudio() { impl_->audio->Resume(); }

void WebBackend::LoadAllImages() { impl_->painter->LoadAllImages(); }

void WebBackend::Run() {
    if (impl_->running) return;
    impl_->running = true;
    emscripten_request_animation_frame_loop(
        [](double time, void* user) -> EM_BOOL {
            auto& impl = *static_cast<Impl*>(user);
            // A hidden tab gets no frames; the scene's clock clamps the long one after it.
            const double dt = impl.lastTime > 0.0 ? (time - impl.lastTime) / 1000.0 : kFirstFrame;
            impl.lastTime = time;
            impl.Frame(static_cast<float>(dt), true);
            return EM_TRUE;
        },
        impl_.get());
}

void WebBackend::Frame(float dt) { impl_->Frame(dt, false); }

void WebBackend::Repaint() {
    halfway_canvas_frame_began(1);
    impl_->painter->Paint(impl_->list);
}

void WebBackend::SetUnhurriedWhile(bool (*unhurried)()) { impl_->unhurried = unhurried; }

void WebBackend::PrepareArtOf(std::function<void(Scene&)> build, std::vector<float> moments, bool (*wanted)()) {
    impl_->artAhead.emplace();
    impl_->artAhead->build = std::move(build);
    impl_->artAhead->wanted = wanted;
    impl_->artAhead->moments = std::move(moments);
    impl_->PrepareArtSoon();
}

int WebBackend::FramesRun() const { return impl_->frames; }

FrameTimes WebBackend::RecentFrameTimes(int since) const {
    std::vector<double> times;
    FrameTimes out;
    for (const Impl::TimedFrame& timed : impl_->workTimes) {
        if (timed.frame < since) continue;
        times.push_back(timed.ms);
        if (out.worstFrame < 0 || timed.ms > out.worst) {
            out.worst = timed.ms;
            out.worstFrame = timed.frame;
        }
    }
    out.frames = times.size();
    if (times.empty()) return out;
    std::sort(times.begin(), times.end());
    out.mean = std::accumulate(times.begin(), times.end(), 0.0) / static_cast<double>(times.size());
    out.median = times[times.size() / 2];
    out.p95 = times[std::min(times.size() - 1, times.size() * 95 / 100)];
    out.worst = times.back();
    return out;
}

const DrawList& WebBackend::LastDrawList() const { return impl_->list; }

}  // namespace engine
