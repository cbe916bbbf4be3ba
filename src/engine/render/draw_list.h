#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec.h"

namespace engine {

// One frame's drawing, in the order it is to be painted, already in window
// pixels: origin top-left, y down, so every backend can paint it as it stands.
// Angles are degrees counter-clockwise as seen on screen, about the centre.
//
// Nothing here knows about scene objects; the scene's renderer fills it and a
// backend (SDL, a browser canvas, a test) paints it.
struct DrawImage {
    // Path of an image below the assets folder without its extension, as
    // "tiles/armLine"; the backend finds the file (.svg or .png) and keeps
    // what it loaded.
    std::string image;
    Vec2 center;
    Vec2 size;  // pixels, before rotation
    float angle = 0.0f;
    Color tint = Color::White();  // multiplies the image, alpha included
};

struct DrawRect {
    Vec2 center;
    Vec2 size;
    float angle = 0.0f;
    Color color = Color::White();
};

// A run of text in one style, placed by the text layouter. `topLeft` is the
// top-left corner of the run's line box; `pixelSize` the font size.
struct DrawText {
    std::string utf8;
    Vec2 topLeft;
    float pixelSize = 16.0f;
    Color color = Color::White();
};

struct DrawCommand {
    enum class Kind : std::uint8_t { Image, Rect, Text };
    Kind kind = Kind::Rect;
    std::uint32_t index = 0;  // into the list of that kind
};

class DrawList {
public:
    void Clear();
    void SetClearColor(Color c) { clearColor_ = c; }
    Color ClearColor() const { return clearColor_; }
    Vec2 ScreenSize() const { return screenSize_; }
    void SetScreenSize(Vec2 size) { screenSize_ = size; }

    void Add(DrawImage image);
    void Add(DrawRect rect);
    void Add(DrawText text);
    // The same, copying the name or text into storage kept from earlier
    // frames, so a list rebuilt every frame stops allocating.
    void AddImage(std::string_view image, Vec2 center, Vec2 size, float angle, Color tint);
    void AddText(std::string_view utf8, Vec2 topLeft, float pixelSize, Color color);

    const std::vector<DrawCommand>& Commands() const { return commands_; }
    const DrawImage& Image(const DrawCommand& c) const { return images_[c.index]; }
    const DrawRect& Rectangle(const DrawCommand& c) const { return rects_[c.index]; }
    const DrawText& Text(const DrawCommand& c) const { return texts_[c.index]; }
    std::size_t Size() const { return commands_.size(); }

private:
    Color clearColor_ = Color::Black();
    Vec2 screenSize_{};
    DrawImage& NextImage();
    DrawText& NextText();

    std::vector<DrawCommand> commands_;
    // Slots past the counts are kept, strings and all, for the next frame.
    std::vector<DrawImage> images_;
    std::vector<DrawRect> rects_;
    std::vector<DrawText> texts_;
    std::size_t imageCount_ = 0;
    std::size_t textCount_ = 0;
};

// What a backend provides to paint a list.
class DrawListPainter {
public:
    virtual ~DrawListPainter() = default;
    virtual void Paint(const DrawList& list) = 0;
};

}  // namespace engine
