#include "engine/web/web_platform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>

#include "engine/log/log.h"
#include "engine/web/web_canvas.h"

namespace engine {
namespace {

// clang-format off
EM_JS(void, halfway_open_tab, (const char* url), {
    // noopener: the new page gets no handle back on the game's (and the call
    // answers null either way, so there is nothing to check).
    window.open(UTF8ToString(url), "_blank", "noopener");
});

EM_JS(int, halfway_screen_width, (), { return Math.round(screen.width * (window.devicePixelRatio || 1)); });
EM_JS(int, halfway_screen_height, (), { return Math.round(screen.height * (window.devicePixelRatio || 1)); });
EM_JS(void, halfway_copy_text, (const char* text), {
    const value = UTF8ToString(text);
    if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(value).catch(function() {});
});

EM_JS(char*, halfway_prompt_text, (const char* question, const char* current), {
    const answer = window.prompt(UTF8ToString(question), UTF8ToString(current));
    if (answer === null) return 0;
    const size = lengthBytesUTF8(answer) + 1;
    const out = _malloc(size);
    stringToUTF8(answer, out, size);
    return out;
});

EM_JS(int, halfway_can_vibrate, (), { return typeof navigator.vibrate === 'function' ? 1 : 0; });

EM_JS(void, halfway_vibrate, (const int* pattern, int count), {
    var ms = [];
    for (var i = 0; i < count; i++) ms.push(HEAP32[(pattern >> 2) + i]);
    // Kept for the page's tests, which have no hand to feel it.
    (Module.vibrations = Module.vibrations || []).push(ms);
    // Refused before the first gesture, or when the browser is set against it: nothing to do.
    try { navigator.vibrate(ms); } catch (e) {}
});
// clang-format on

}  // namespace

bool WebPlatform::SetClipboardText(std::string_view text) {
    halfway_copy_text(std::string(text).c_str());
    return true;
}

std::optional<std::string> WebPlatform::ClipboardText() const {
    char* answer = halfway_prompt_text("Paste a level code or link:", "");
    if (answer == nullptr) return std::nullopt;
    std::string out(answer);
    free(answer);
    return out;
}

std::optional<std::string> WebPlatform::AskText(std::string_view question, std::string_view current) const {
    char* answer = halfway_prompt_text(std::string(question).c_str(), std::string(current).c_str());
    if (answer == nullptr) return std::nullopt;
    std::string out(answer);
    free(answer);
    return out;
}

bool WebPlatform::OpenUrl(std::string_view url) {
    const std::string link(url);
    halfway_open_tab(link.c_str());
    return true;
}

bool WebPlatform::CanVibrate() const { return halfway_can_vibrate() != 0; }

void WebPlatform::Vibrate(std::span<const int> pattern) {
    if (!pattern.empty()) halfway_vibrate(pattern.data(), static_cast<int>(pattern.size()));
}

Resolution WebPlatform::DisplayResolution() const { return {halfway_screen_width(), halfway_screen_height()}; }

Resolution WebPlatform::WindowSize() const {
    const CanvasGeometry canvas = ReadCanvasGeometry();
    return {static_cast<int>(canvas.width), static_cast<int>(canvas.height)};
}

bool WebPlatform::IsFullScreen() const {
    EmscriptenFullscreenChangeEvent status{};
    return emscripten_get_fullscreen_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.isFullscreen;
}

void WebPlatform::SetFullScreen(Resolution /*size*/) {
    // The whole page goes full screen, so the overlay and the letterbox come
    // along; the page's resize handler sizes the canvas.
    const EMSCRIPTEN_RESULT result = emscripten_request_fullscreen("#page", /*deferUntilInEventHandler=*/true);
    if (result != EMSCRIPTEN_RESULT_SUCCESS && result != EMSCRIPTEN_RESULT_DEFERRED)
        Log::Info("The browser refused full screen ({0}).", static_cast<int>(result));
}

void WebPlatform::SetWindowed(Resolution /*size*/) { emscripten_exit_fullscreen(); }

}  // namespace engine
