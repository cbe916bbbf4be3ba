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

// A run of commands that paints the same picture as it did in the list's
// previous frame (a board's tile layers that did not change). A painter may
// draw the run once into a picture of its own and copy that while `stamp`
// holds; painting the commands as they stand gives the same picture.
struct DrawGroup {
    std::uint64_t id = 0;     // the same run from frame to frame
    std::uint64_t stamp = 0;  // a digest of every command in the run
    std::uint32_t first = 0;  // its first command in Commands()
    std::uint32_t count = 0;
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

    // How many frames running, before this one, `id` had `stamp` in this
    // list: how long what it draws has held still. Each id is asked once a
    // frame.
    std::uint32_t FramesHeldStill(std::uint64_t id, std::uint64_t stamp);
    void AddGroup(const DrawGroup& group) { groups_.push_back(group); }
    // Folds one image into a digest: everything that changes its pixels.
    static std::uint64_t Digest(std::uint64_t seed, std::string_view image, Vec2 center, Vec2 size, float angle,
                                Color tint);
    static std::uint64_t Digest(std::uint64_t seed, std::uint64_t value);
    // Whole pixels covering every command of the group (as left, top,
    // right, bottom), and no more than the screen.
    void GroupBox(const DrawGroup& group, int box[4]) const;

    const std::vector<DrawCommand>& Commands() const { return commands_; }
    // In the order they start; they never overlap.
    const std::vector<DrawGroup>& Groups() const { return groups_; }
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
    std::vector<DrawGroup> groups_;
    // The stamps asked about in this frame and the previous one, by id.
    struct Stamp {
        std::uint64_t id;
        std::uint64_t stamp;
        std::uint32_t frames;  // held before
    };
    std::vector<Stamp> stamps_;
    std::vector<Stamp> previousStamps_;
};

// What a backend provides to paint a list.
class DrawListPainter {
public:
    virtual ~DrawListPainter() = default;
    virtual void Paint(const DrawList& list) = 0;
};

}  // namespace engine
