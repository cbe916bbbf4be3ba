#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Resolution {
    int width = 0;
    int height = 0;
    bool operator==(const Resolution&) const = default;
};

// What the operating system does for the game: quitting, opening links, the
// display and the window. Each backend (SDL, headless, browser) provides one.
class Platform {
public:
    virtual ~Platform() = default;

    virtual void Quit() = 0;
    virtual bool QuitRequested() const = 0;
    // Hands a link to the system browser; callers go through OpenWebLink.
    virtual bool OpenUrl(std::string_view url) = 0;
    virtual std::string Version() const;
    virtual Resolution DisplayResolution() const = 0;
    virtual Resolution WindowSize() const = 0;
    virtual bool IsFullScreen() const = 0;
    virtual void SetFullScreen(Resolution size) = 0;
    virtual void SetWindowed(Resolution size) = 0;
    // True in a web page, where the game cannot quit and the menu is laid
    // out without a quit button.
    virtual bool InBrowser() const { return false; }
    // The system clipboard's text; false or none where there is none.
    virtual bool SetClipboardText(std::string_view) { return false; }
    virtual std::optional<std::string> ClipboardText() const { return std::nullopt; }
    // A line of text asked of the player where the platform has a way to
    // (a web page's prompt); none where it has not, or when refused.
    virtual std::optional<std::string> AskText(std::string_view, std::string_view) const { return std::nullopt; }
    // A short buzz of the device in the player's hand, where it has one:
    // milliseconds on, off, on... Does nothing where CanVibrate is false.
    virtual bool CanVibrate() const { return false; }
    virtual void Vibrate(std::span<const int> /*pattern*/) {}
};

// Opens `url` only when it is an http or https link; anything else (file:,
// javascript:, a bare path) is refused with a log line, since link texts can
// come from data files.
bool OpenWebLink(Platform& platform, std::string_view url);
bool IsWebLink(std::string_view url);

// A platform that does nothing but remember what it was asked.
class NullPlatform : public Platform {
public:
    void Quit() override { quitRequested_ = true; }
    bool QuitRequested() const override { return quitRequested_; }
    bool OpenUrl(std::string_view url) override;
    Resolution DisplayResolution() const override { return display_; }
    Resolution WindowSize() const override { return window_; }
    bool IsFullScreen() const override { return fullScreen_; }
    void SetFullScreen(Resolution size) override;
    void SetWindowed(Resolution size) override;
    bool InBrowser() const override { return inBrowser_; }
    bool SetClipboardText(std::string_view text) override {
        clipboard_ = std::string(text);
        return true;
    }
    std::optional<std::string> ClipboardText() const override { return clipboard_; }
    bool CanVibrate() const override { return canVibrate_; }
    void Vibrate(std::span<const int> pattern) override;

    void SetDisplayResolution(Resolution r) { display_ = r; }
    // Lets tests lay the game out as a web page would.
    void SetInBrowser(bool inBrowser) { inBrowser_ = inBrowser; }
    void SetCanVibrate(bool canVibrate) { canVibrate_ = canVibrate; }
    // Every pattern asked for, in order.
    const std::vector<std::vector<int>>& Vibrations() const { return vibrations_; }
    const std::string& LastOpenedUrl() const { return lastOpenedUrl_; }
    int OpenedUrlCount() const { return openedUrlCount_; }

private:
    bool quitRequested_ = false;
    Resolution display_{1920, 1080};
    Resolution window_{1200, 800};
    bool fullScreen_ = false;
    bool inBrowser_ = false;
    bool canVibrate_ = false;
    std::vector<std::vector<int>> vibrations_;
    std::string lastOpenedUrl_;
    int openedUrlCount_ = 0;
    std::optional<std::string> clipboard_;
};

}  // namespace engine
