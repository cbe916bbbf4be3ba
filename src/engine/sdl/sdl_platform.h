#pragma once

#include <SDL.h>

#include <string_view>

#include "engine/platform/platform.h"

namespace engine {

// The platform over an SDL window. The window belongs to whoever made it;
// with no window (offscreen use) the display and window read the fixed size
// given here.
class SdlPlatform : public Platform {
public:
    explicit SdlPlatform(SDL_Window* window, Resolution offscreenSize = {1200, 800});

    // Only raises a flag; the main loop reads it and ends.
    void Quit() override { quitRequested_ = true; }
    bool QuitRequested() const override { return quitRequested_; }
    bool OpenUrl(std::string_view url) override;
    bool SetClipboardText(std::string_view text) override;
    std::optional<std::string> ClipboardText() const override;

    // The current mode of the display the window is on.
    Resolution DisplayResolution() const override;
    // In drawable pixels, the size the game draws at.
    Resolution WindowSize() const override;
    bool IsFullScreen() const override;
    // Full screen at the desktop's own resolution.
    void SetFullScreen(Resolution size) override;
    // Leaves full screen at `size` window points, kept within the display.
    void SetWindowed(Resolution size) override;

private:
    SDL_Window* window_;
    Resolution offscreenSize_;
    bool offscreenFullScreen_ = false;
    bool quitRequested_ = false;
};

}  // namespace engine
