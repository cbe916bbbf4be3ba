#pragma once

#include <string>
#include <string_view>

#include "engine/platform/platform.h"

namespace engine {

// The platform inside a web page. A tab cannot close itself, so quitting only
// raises the flag; links open in a new tab; full screen is the page's; the
// phone vibrates where the browser lets it.
class WebPlatform : public Platform {
public:
    void Quit() override { quitRequested_ = true; }
    bool QuitRequested() const override { return quitRequested_; }
    bool OpenUrl(std::string_view url) override;

    // The screen in device pixels.
    Resolution DisplayResolution() const override;
    // The canvas's drawing buffer, the size the game draws at.
    Resolution WindowSize() const override;
    bool IsFullScreen() const override;
    void SetFullScreen(Resolution size) override;
    void SetWindowed(Resolution size) override;
    bool InBrowser() const override { return true; }
    // The page's clipboard takes text without waiting; reading it would
    // make the game wait on the browser, so the player pastes into a prompt.
    bool SetClipboardText(std::string_view text) override;
    std::optional<std::string> ClipboardText() const override;
    std::optional<std::string> AskText(std::string_view question, std::string_view current) const override;
    // navigator.vibrate: Android's browsers have it, iPhones and desktops mostly not.
    bool CanVibrate() const override;
    void Vibrate(std::span<const int> pattern) override;

private:
    bool quitRequested_ = false;
};

}  // namespace engine
