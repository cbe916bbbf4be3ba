/*
 * Carries out clipboard, link and window requests through SDL. With a null window, the size
 * queries answer with offscreenSize_ and the full screen calls just flip offscreenFullScreen_,
 * while clipboard and links still go to SDL. SetWindowed relies on DisplayResolution for its
 * limits, and that falls back to WindowSize when SDL cannot tell.
 */
#include "engine/sdl/sdl_platform.h"

#include <algorithm>
#include <string>

#include "engine/log/log.h"

namespace engine {

SdlPlatform::SdlPlatform(SDL_Window* window, Resolution offscreenSize)
    : window_(window), offscreenSize_(offscreenSize) {}

bool SdlPlatform::SetClipboardText(std::string_view text) {
    // The copy supplies the terminating zero that SDL needs and a string_view may lack.
    return SDL_SetClipboardText(std::string(text).c_str()) == 0;
}

std::optional<std::string> SdlPlatform::ClipboardText() const {
    if (!SDL_HasClipboardText()) return std::nullopt;
    char* text = SDL_GetClipboardText();
    if (text == nullptr) return std::nullopt;
    // SDL allocated the text, so it is copied first and then given back with SDL_free.
    std::string out(text);
    SDL_free(text);
    return out;
}

bool SdlPlatform::OpenUrl(std::string_view url) {
    const std::string link(url);
    if (SDL_OpenURL(link.c_str()) != 0) {
        Log::Error("Could not open {0} ({1}); open it in a browser by hand.", link, SDL_GetError());
        return false;
    }
    return true;
}

Resolution SdlPlatform::DisplayResolution() const {
    if (!window_) return offscreenSize_;
    const int display = SDL_GetWindowDisplayIndex(window_);
    SDL_DisplayMode mode{};
    // A negative index means SDL could not place the window, and the mode query is then skipped.
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) {
        Log::Error("The display's resolution is unknown ({0}); using the window's size.", SDL_GetError());
        return WindowSize();
    }
    return {mode.w, mode.h};
}

Resolution SdlPlatform::WindowSize() const {
    if (!window_) return offscreenSize_;
    Resolution size;
    SDL_GetWindowSizeInPixels(window_, &size.width, &size.height);
    return size;
}

bool SdlPlatform::IsFullScreen() const {
    if (!window_) return offscreenFullScreen_;
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlPlatform::SetFullScreen(Resolution /*size*/) {
    // Desktop full screen keeps the display's mode: no flicker, no mode
    // change left behind if the game dies. The game scales to what it gets.
    if (!window_) {
        offscreenFullScreen_ = true;
        return;
    }
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Log::Error("Could not go full screen ({0}); staying in a window.", SDL_GetError());
    }
}

void SdlPlatform::SetWindowed(Resolution size) {
    if (!window_) {
        offscreenFullScreen_ = false;
        return;
    }
    // Leaving full screen comes first; if it fails, the size is left alone.
    if (SDL_SetWindowFullscreen(window_, 0) != 0) {
        Log::Error("Could not leave full screen ({0}).", SDL_GetError());
        return;
    }
    const Resolution display = DisplayResolution();
    // A request for 2560 on a 1920 wide display becomes 1920. The inner max keeps the upper bound
    // at 1 or more, since std::clamp is undefined when its bounds cross.
    const int width = std::clamp(size.width, 1, std::max(1, display.width));
    const int height = std::clamp(size.height, 1, std::max(1, display.height));
    // A maximised window ignores a new size until restored.
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) SDL_RestoreWindow(window_);
    SDL_SetWindowSize(window_, width, height);
}

}  // namespace engine
