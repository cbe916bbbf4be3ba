#include "engine/sdl/font_finder.h"

#include <SDL_ttf.h>
#include <fmt/format.h>
#include <fontconfig/fontconfig.h>

#include <array>
#include <memory>
#include <system_error>

#if defined(__SANITIZE_ADDRESS__)
#define HALFWAY_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HALFWAY_LEAK_CHECKED 1
#endif
#endif
#if defined(HALFWAY_LEAK_CHECKED)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {

namespace {

constexpr std::string_view kNoFontMessage =
    "No font covering Chinese was found; install it with: sudo apt-get install fonts-wqy-microhei (or pass --font "
    "FILE)";

// Common characters of the game's Chinese text; a face that has them all is
// taken to cover the language, whatever its lang tags claim.
constexpr std::array<FcChar32, 5> kChineseProbe = {0x4E00, 0x4E2D, 0x6587, 0x8C22, 0x73A9};

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};

// Opening the face is the only sure test that SDL_ttf can use the file.
std::optional<std::string> TryOpen(const FontFile& file) {
    if (TTF_Init() != 0) return fmt::format("SDL_ttf could not start: {0}", TTF_GetError());
    std::optional<std::string> error;
    TTF_Font* font = TTF_OpenFontIndex(file.path.c_str(), 16, file.faceIndex);
    if (font == nullptr) {
        error = TTF_GetError();
    } else {
        TTF_CloseFont(font);
    }
    TTF_Quit();
    return error;
}

bool CoversChinese(FcPattern* font) {
    FcCharSet* chars = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch) return false;
    for (FcChar32 c : kChineseProbe) {
        if (!FcCharSetHasChar(chars, c)) return false;
    }
    return true;
}

// Bitmap and Type 1 faces are left out: SDL_ttf wants scalable outlines.
bool IsScalableOutline(FcPattern* font) {
    FcBool scalable = FcFalse;
    if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable) return false;
    FcChar8* format = nullptr;
    if (FcPatternGetString(font, FC_FONTFORMAT, 0, &format) != FcResultMatch) return true;
    const std::string_view name(reinterpret_cast<const char*>(format));
    return name == "TrueType" || name == "CFF";
}

std::optional<FontFile> FileOf(FcPattern* font) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
    int index = 0;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    return FontFile{reinterpret_cast<const char*>(file), index};
}

// fontconfig 2.14 loses a few bytes while parsing its own configuration;
// that is not ours to fix, so the leak checker looks away while it loads.
bool StartFontconfig() {
#if defined(HALFWAY_LEAK_CHECKED)
    __lsan_disable();
    const bool started = FcInit();
    __lsan_enable();
    return started;
#else
    return FcInit();
#endif
}

std::optional<FontFile> FindSystemFont() {
    if (!StartFontconfig()) return std::nullopt;
    std::unique_ptr<FcPattern, PatternDeleter> pattern(
        FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=zh-cn")));
    if (!pattern) return std::nullopt;
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    // Sorted best first, so the first usable face is the one fontconfig
    // would have matched had it insisted on Chinese.
    std::unique_ptr<FcFontSet, FontSetDeleter> fonts(FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
    if (!fonts) return std::nullopt;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        if (!CoversChinese(font) || !IsScalableOutline(font)) continue;
        std::optional<FontFile> file = FileOf(font);
        if (file && !TryOpen(*file)) return file;
    }
    return std::nullopt;
}

}  // namespace

FontSearch FindFont(std::string_view overridePath) {
    FontSearch search;
    if (!overridePath.empty()) {
        const FontFile file{std::filesystem::path(overridePath), 0};
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file.path, ec)) {
            search.error =
                fmt::format("Font file {0} does not exist; pass --font with the path of a .ttf, .otf or .ttc file.",
                            file.path.string());
        } else if (const auto error = TryOpen(file)) {
            search.error = fmt::format(
                "Font file {0} could not be opened as a font ({1}); pass --font with a .ttf, .otf or .ttc file.",
                file.path.string(), *error);
        } else {
            search.font = file;
        }
        return search;
    }
    search.font = FindSystemFont();
    if (!search.font) search.error = kNoFontMessage;
    return search;
}

}  // namespace engine
