#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A font face on disk; collections (.ttc) hold several, picked by index.
struct FontFile {
    std::filesystem::path path;
    long faceIndex = 0;

    bool operator==(const FontFile&) const = default;
};

// Either the font to use or a message saying why there is none and how to
// get one, ready to print before the game exits.
struct FontSearch {
    std::optional<FontFile> font;
    std::string error;
};

// The UI font. A non-empty override must be a file SDL_ttf can open; without
// one, fontconfig is asked for a sans face that covers Simplified Chinese, as
// the game's text needs it.
FontSearch FindFont(std::string_view overridePath);

}  // namespace engine
