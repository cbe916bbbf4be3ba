#include "engine/sdl/sdl_backend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <string_view>

#include "engine/log/log.h"
#include "engine/render/scene_renderer.h"
#include "engine/sdl/font_finder.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_fonts.h"
#include "engine/sdl/sdl_input.h"
#include "engine/sdl/sdl_painter.h"
#include "engine/sdl/sdl_platform.h"
#include "engine/sdl/sdl_text_layouter.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text_label.h"

namespace engine {
namespace {

constexpr double kFallbackFrame = 1.0 / 60.0;  // pacing when vsync is not to be had

// With no X11, Wayland or console display, SDL falls back to a driver
// that draws nowhere; a game run there would play unseen. Those drivers
// are fine when asked for by name (SDL_VIDEODRIVER=dummy for checks).
bool DrawsNowhere() {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (asked != nullptr && *asked != '\0') return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver == nullptr || std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy";
}

void ToggleFullScreen(Platform& platform) {
    const Resolution display = platform.DisplayResolution();
    if (platform.IsFullScreen())
        platform.SetWindowed({1200, 800});
    else
        platform.SetFullScreen(display);
}

bool IsFullScreenKey(const SDL_KeyboardEvent& key) {
    if (key.repeat) return false;
    return key.keysym.sym == SDLK_F11 || (key.keysym.sym == SDLK_RETURN && (key.keysym.mod & KMOD_ALT));
}

// Mesa's software GL, or no GPU for GL to use: SDL's own software renderer
// then draws this game faster, and starts about 100 ms sooner than setting
// up llvmpipe (loading LLVM and compiling its shaders).
bool SoftwareGlName(std::string_view name) {
    for (const std::string_view soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SWR"}) {
        if (name.find(soft) != std::string_view::npos) return true;
    }
    return false;
}

// GL_RENDERER of an SDL renderer that draws with GL, or empty.
std::string GlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 ||
        std::string_view(info.name).find("opengl") == std::string_view::npos)
        return {};
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

// On Linux a GPU shows as a device node; without one, GL can only be Mesa's
// software rasteriser (a virtual machine, a container, Xvfb).
bool NoGpuToDrawWith() {
#ifdef __linux__
    if (const char* soft = SDL_getenv("LIBGL_ALWAYS_SOFTWARE"); soft && *soft && std::string_view(soft) != "0")
        return true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || (std::string_view(driver) != "x11" && std::string_view(driver) != "wayland")) return false;
    std::error_code ec;
    for (const char* node : {"/dev/dri", "/dev/nvidia0", "/dev/nvidiactl"}) {
        if (std::filesystem::exists(node, ec)) return false;
    }
    return true;
#else
    return false;
#endif
}

SDL_Renderer* CreateSoftwareRenderer(SDL_Window* window) {
    // Else SDL presents the software picture through a GL texture of its
    // own, setting up the same software GL after all.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// The accelerated renderer on a real GPU; SDL's software renderer with no
// GPU, with Mesa's software GL, or when no accelerated one can be had. A
// renderer asked for by name (SDL_RENDER_DRIVER) is used as it is.
SDL_Renderer* CreateRenderer(SDL_Window* window, bool vsync) {
    const Uint32 pacing = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool chosen = asked != nullptr && *asked != '\0';
    if (!chosen && NoGpuToDrawWith()) {
        Log::Info("No GPU to draw with; drawing with SDL's software renderer.");
        if (SDL_Renderer* software = CreateSoftwareRenderer(window)) return software;
    }
    if (SDL_Renderer* accelerated = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | pacing)) {
        const std::string gl = GlRendererName(accelerated);
        if (chosen || !SoftwareGlName(gl)) return accelerated;
        Log::Info("GL draws in software ({0}); drawing with SDL's software renderer.", gl);
        SDL_DestroyRenderer(accelerated);
        if (SDL_Renderer* software = CreateSoftwareRenderer(window)) return software;
        return SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | pacing);
    }
    Log::Info("No accelerated renderer ({0}); drawing in software.", SDL_GetError());
    return CreateSoftwareRenderer(window);
}

}  // namespace

struct SdlBackend::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool vsync = false;
    int maxFrames = 0;
    PrefsStore prefs = PrefsStore::InMemory();
    std::unique_ptr<SdlPlatform> platform;
    std::unique_ptr<Scene> scene;
    std::shared_ptr<const SdlFonts> fonts;
    std::shared_ptr<const TextLayouter> layouter;
    std::unique_ptr<SdlPainter> painter;
    std::unique_ptr<SdlInput> input;
    std::unique_ptr<SdlAudio> audio;
    DrawList list;
    Uint64 created = 0;
    Uint64 firstPresent = 0;
    Uint64 lastFrame = 0;
    bool quit = false;

    ~Impl() {
        // The scene goes first: its components may still save or play sounds.
        scene.reset();
        prefs.SaveIfDirty();
        input.reset();
        audio.reset();
        painter.reset();
        TextLayouter::SetDefault(nullptr);
        layouter.reset();
        fonts.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    Vec2 DrawableSize() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }

    void UpdateGeometry() {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetRendererOutputSize(renderer, &dw, &dh);
        input->SetScreenGeometry(ww, wh, dw, dh);
    }

    void PollEvents() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) quit = true;
            // Going to the background may be the last we hear: write the store now.
            const bool leaving = e.type == SDL_APP_WILLENTERBACKGROUND || e.type == SDL_APP_TERMINATING ||
                                 (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                                                                e.window.event == SDL_WINDOWEVENT_MINIMIZED));
            if (leaving || e.type == SDL_QUIT) prefs.SaveIfDirty();
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateGeometry();
            if (e.type == SDL_KEYDOWN && IsFullScreenKey(e.key)) {
                ToggleFullScreen(*platform);
                continue;
            }
            input->HandleEvent(e);
        }
    }

    bool Frame(float dt) {
        PollEvents();
        PrepareScreen(*scene, DrawableSize());
        scene->Frame(dt);
        BuildDrawList(*scene, list);
        painter->Paint(list);
        SDL_RenderPresent(renderer);
        audio->Pump();
        if (firstPresent == 0) {
            firstPresent = SDL_GetPerformanceCounter();
            // Looking for pads takes a while; the first picture should not wait for it.
            input->OpenConnectedPads();
        }
        return !quit && !platform->QuitRequested();
    }
};

SdlBackend::SdlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlBackend::~SdlBackend() = default;

std::unique_ptr<SdlBackend> SdlBackend::Create(const SdlOptions& options, std::string& error) {
    auto impl = std::make_unique<Impl>();
    impl->created = SDL_GetPerformanceCounter();
    impl->maxFrames = options.maxFrames;

    // Asking fontconfig takes a while; it is done while SDL opens the window.
    std::future<FontSearch> fontSearch = std::async(std::launch::async, FindFont, std::string(options.fontPath));
    const auto fontFound = [&fontSearch, &error]() -> std::optional<FontSearch> {
        FontSearch found = fontSearch.get();
        if (found.font) return found;
        error = found.error;
        return std::nullopt;
    };
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (!fontFound()) return nullptr;
        error = std::string("Cannot open a window: ") + SDL_GetError() +
                ". A desktop session (X11 or Wayland) is needed to play.";
        return nullptr;
    }
    if (DrawsNowhere()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (!fontFound()) return nullptr;
        error =
            "There is no display to open a window on (no X11 or Wayland session is reachable). A desktop "
            "session is needed to play.";
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height, flags);
    if (!impl->window) {
        error = std::string("Cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(impl->window, 480, 270);
    impl->renderer = CreateRenderer(impl->window, options.vsync);
    if (!impl->renderer) {
        error = std::string("Cannot draw in the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(impl->renderer, &info);
    impl->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    const std::optional<FontSearch> font = fontFound();
    if (!font) return nullptr;

    if (options.prefsFolder) impl->prefs = PrefsStore::Open(*options.prefsFolder);
    impl->platform = std::make_unique<SdlPlatform>(impl->window);
    impl->scene = std::make_unique<Scene>();
    impl->scene->SetPlatform(impl->platform.get());
    impl->scene->SetPrefs(&impl->prefs);

    impl->fonts = std::make_shared<SdlFonts>(*font->font);
    impl->layouter = std::make_shared<SdlTextLayouter>(impl->fonts);
    TextLayouter::SetDefault(impl->layouter);
    impl->painter = std::make_unique<SdlPainter>(impl->renderer, options.assets, impl->fonts);
    impl->input = std::make_unique<SdlInput>(impl->scene->Input(), impl->scene->Events());
    impl->UpdateGeometry();
    impl->audio = std::make_unique<SdlAudio>();
    impl->scene->SetAudio(impl->audio.get());
    return std::unique_ptr<SdlBackend>(new SdlBackend(std::move(impl)));
}

Scene& SdlBackend::GetScene() { return *impl_->scene; }
PrefsStore& SdlBackend::Prefs() { return impl_->prefs; }
SdlAudio& SdlBackend::Audio() { return *impl_->audio; }

bool SdlBackend::Frame(float dt) { return impl_->Frame(dt); }

int SdlBackend::Run() {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    impl_->lastFrame = SDL_GetPerformanceCounter();
    int frames = 0;
    float dt = static_cast<float>(kFallbackFrame);
    while (impl_->maxFrames == 0 || frames < impl_->maxFrames) {
        ++frames;
        if (!impl_->Frame(dt)) break;
        if (frames == impl_->maxFrames) break;  // no pacing after the last frame
        Uint64 now = SDL_GetPerformanceCounter();
        // Without vsync nothing paces the loop: wait out the rest of a 60 Hz frame.
        if (!impl_->vsync) {
            const double spent = static_cast<double>(now - impl_->lastFrame) / frequency;
            if (spent < kFallbackFrame) SDL_Delay(static_cast<Uint32>((kFallbackFrame - spent) * 1000.0));
            now = SDL_GetPerformanceCounter();
        }
        // A long stall (a dragged or suspended window) is clamped by the clock.
        dt = static_cast<float>(static_cast<double>(now - impl_->lastFrame) / frequency);
        impl_->lastFrame = now;
    }
    return frames;
}

bool SdlBackend::SaveScreenshot(const std::filesystem::path& file, std::string& error) {
    // The last frame again, since presenting may have discarded the back buffer.
    impl_->painter->Paint(impl_->list);
    const Vec2 size = impl_->DrawableSize();
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(size.x), static_cast<int>(size.y), 32,
                                                       SDL_PIXELFORMAT_RGBA32);
    bool ok = shot &&
              SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0 &&
              IMG_SavePNG(shot, file.c_str()) == 0;
    if (!ok) error = "Cannot save the screenshot " + file.string() + ": " + SDL_GetError();
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

const DrawList& SdlBackend::LastDrawList() const { return impl_->list; }

double SdlBackend::StartupSeconds() const {
    if (impl_->firstPresent == 0) return 0.0;
    return static_cast<double>(impl_->firstPresent - impl_->created) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace engine
