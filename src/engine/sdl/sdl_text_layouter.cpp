/*
 * Measures text with the SDL_ttf font that the shared SdlFonts gives for a size, and uses
 * MonospaceLayouter's figures when there is no font or the measuring call fails.
 */
#include "engine/sdl/sdl_text_layouter.h"

#include <SDL_ttf.h>

#include <string>
#include <utility>

namespace engine {
namespace {

float MonospaceWidth(std::string_view utf8, float size) {
    float width = 0.0f;
    // DecodeUtf8 moves pos past the character it reads, so the loop has no step of its own.
    for (std::size_t pos = 0; pos < utf8.size();) width += MonospaceLayouter::Advance(DecodeUtf8(utf8, pos), size);
    return width;
}

}  // namespace

SdlTextLayouter::SdlTextLayouter(std::shared_ptr<const SdlFonts> fonts) : fonts_(std::move(fonts)) {}

float SdlTextLayouter::TextWidth(std::string_view utf8, float size) const {
    if (utf8.empty()) return 0.0f;
    TTF_Font* font = fonts_ ? fonts_->At(size) : nullptr;
    if (font == nullptr) return MonospaceWidth(utf8, size);
    // SDL_ttf needs a terminated string, which a string_view does not promise.
    const std::string text(utf8);
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return MonospaceWidth(utf8, size);
    return static_cast<float>(w);
}

float SdlTextLayouter::LineHeight(float size) const {
    TTF_Font* font = fonts_ ? fonts_->At(size) : nullptr;
    return font != nullptr ? static_cast<float>(TTF_FontLineSkip(font)) : size * MonospaceLayouter::kLineHeight;
}

}  // namespace engine
