/*
 * Checks links before they go to the operating system, and implements the platform that just
 * records requests. OpenWebLink calls the platform only after IsWebLink accepts the text, and
 * otherwise logs and returns false.
 */
#include "engine/platform/platform.h"

#include <algorithm>
#include <cctype>

#include "engine/log/log.h"
#include "engine/platform/version.h"

namespace engine {

std::string Platform::Version() const { return kApplicationVersion; }

bool IsWebLink(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme != "http" && scheme != "https") return false;
    // A host must follow; "https:" alone or "https:/x" is not a link.
    const std::string_view rest = url.substr(colon + 1);
    if (rest.size() < 3 || rest.substr(0, 2) != "//") return false;
    // Control characters and spaces have no place in a link handed to the OS.
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Where char is signed, UTF-8 bytes above 0x7f would be negative and wrongly count as
        // below 0x21.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x21 || u == 0x7f;
    });
}

bool OpenWebLink(Platform& platform, std::string_view url) {
    if (!IsWebLink(url)) {
        Log::Error("Refused to open \"{0}\": only http and https links are opened.", url);
        return false;
    }
    return platform.OpenUrl(url);
}

bool NullPlatform::OpenUrl(std::string_view url) {
    lastOpenedUrl_ = std::string(url);
    ++openedUrlCount_;
    return true;
}

void NullPlatform::Vibrate(std::span<const int> pattern) {
    // Patterns asked for while vibration is off are dropped, not kept for later.
    if (canVibrate_) vibrations_.emplace_back(pattern.begin(), pattern.end());
}

void NullPlatform::SetFullScreen(Resolution size) {
    fullScreen_ = true;
    window_ = size;
}

void NullPlatform::SetWindowed(Resolution size) {
    fullScreen_ = false;
    window_ = size;
}

}  // namespace engine
