#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"

namespace engine {

enum class TextAlignment {
    TopLeft,
    TopCenter,
    TopRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};

// What a layouter needs besides the text and the box.
struct TextLayoutSettings {
    float fontSize = 36.0f;  // pixels, for text with no <size> of its own
    float sizeScale = 1.0f;  // pixels per unit of a <size> value
    TextAlignment alignment = TextAlignment::TopLeft;

    bool operator==(const TextLayoutSettings&) const = default;
};

// One character placed on screen. The box spans the whole height of its line,
// so a click between two rows of a link still lands on it.
struct LaidOutChar {
    Rect box;
    char32_t code = 0;
    std::size_t byte = 0;  // where it starts in RichText::plain
    std::size_t line = 0;
    float size = 0.0f;  // pixels
};

struct TextLine {
    std::size_t firstChar = 0;
    std::size_t endChar = 0;
    Rect box;
};

struct TextLayout {
    // Exactly one per code point of the plain text, '\n' included, so a
    // TextLink's character range indexes it directly.
    std::vector<LaidOutChar> chars;
    // Top to bottom; there is always at least one, even for empty text.
    std::vector<TextLine> lines;
};

// Turns parsed text into character boxes. The monospace one below is the
// default; a font backend installs its own with SetDefault.
class TextLayouter {
public:
    virtual ~TextLayouter() = default;

    // Breaks lines at '\n', and wraps words at the box width when it has one.
    virtual TextLayout Layout(const RichText& text, Rect box, const TextLayoutSettings& settings) const = 0;

    // Shared ownership, so a label mid-layout keeps the one it started with
    // even if another is installed meanwhile.
    static std::shared_ptr<const TextLayouter> Default();
    // Null puts the monospace layouter back.
    static void SetDefault(std::shared_ptr<const TextLayouter> layouter);
};

// Fixed advances, so layouts are the same on every machine and need no font:
// half the size per character, a full size for CJK ones, lines 1.2 sizes tall.
// Spaces that end a wrapped line take no room.
class MonospaceLayouter : public TextLayouter {
public:
    static constexpr float kAdvance = 0.5f;
    static constexpr float kWideAdvance = 1.0f;
    static constexpr float kLineHeight = 1.2f;

    static bool IsWide(char32_t code);
    static float Advance(char32_t code, float size);

    TextLayout Layout(const RichText& text, Rect box, const TextLayoutSettings& settings) const override;
};

// Text shown in the rectangle of the object's RectTransform.
class TextLabel : public Component {
public:
    static constexpr std::string_view kTypeName = "TextLabel";

    std::string text;
    float fontSize = 36.0f;  // canvas units, like <size> values
    Color color = Color::White();
    TextAlignment alignment = TextAlignment::TopLeft;
    bool richText = true;  // off: markup is shown as typed
    // Text in the world (no canvas above it) is sized in world units; this
    // keeps it readable when the view is small.
    float minPixelSize = 0.0f;
    // Shrinks the text (down to half its size) until its lines fit inside the
    // box with a little air, instead of running past the control's edges.
    bool shrinkToFit = false;
    int sortingOrder = 0;  // among world drawing; ignored under a canvas
    // Drawn first, a little down and right, so text reads on any background.
    Color shadowColor = Color::Clear();

    // Parsed on demand and kept until `text` or `richText` changes.
    const RichText& Parsed() const;
    // With the default layouter, in the RectTransform's rectangle (an empty
    // one at the origin when the object has none).
    TextLayout Layout() const;
    // Laid out in the given box with the default layouter; kept until the
    // text, box, settings or layouter change, so drawing every frame is cheap.
    const TextLayout& LayoutIn(Rect box, const TextLayoutSettings& settings) const;

    // The innermost link with a character under the point. An empty id is
    // returned as "", so callers can tell it from no link and refuse it.
    std::optional<std::string> LinkAt(Vec2 screenPoint) const;

private:
    mutable RichText parsed_;
    mutable std::string parsedFrom_;
    mutable bool parsedRich_ = true;
    mutable bool parsedOnce_ = false;

    struct LayoutCache {
        TextLayout layout;
        Rect box;
        TextLayoutSettings settings;
        std::weak_ptr<const TextLayouter> layouter;  // a dead one never matches
        std::uint64_t parseSerial = 0;
        bool valid = false;
    };
    mutable LayoutCache layoutCache_;
    mutable std::uint64_t parseSerial_ = 0;
};

}  // namespace engine
