#pragma once

#include <string_view>

#include "engine/math/vec.h"
#include "engine/scene/component.h"

namespace engine {

// A box in screen pixels: origin bottom-left, y up. Contains() takes the low
// edges in and leaves the high edges out, so boxes laid side by side never
// both claim a point.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    constexpr Vec2 Min() const { return {x, y}; }
    constexpr Vec2 Max() const { return {x + width, y + height}; }
    constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool operator==(const Rect&) const = default;
};

// Pixels at each edge of the screen that the display hides or covers: a
// notch, rounded corners, a home indicator.
struct Insets {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    constexpr bool operator==(const Insets&) const = default;
};

// The root of a UI tree. The backend sets the screen size and the safe-area
// insets every frame; the canvas object's RectTransform then covers the whole
// screen (or, with fitSafeArea, the part of it clear of the insets) whatever
// its own anchors say. Offsets and text sizes below it are in canvas units,
// which are `scaleFactor` pixels each.
class Canvas : public Component {
public:
    static constexpr std::string_view kTypeName = "Canvas";

    Vec2 screenSize{};
    Insets safeInsets{};
    float scaleFactor = 1.0f;
    // When set, the renderer picks scaleFactor so that a layout made for this
    // size fits the screen in both directions (the smaller of the two ratios).
    Vec2 referenceResolution{};
    int sortingOrder = 0;  // higher orders draw on top; below 0, behind the world
    // Lays the UI out inside the safe area, so nothing a player reads or
    // touches sits under the display's cut-outs. Children marked
    // ignoreSafeArea (a shade, a tap-anywhere catcher) still fill the screen.
    bool fitSafeArea = false;

    Rect ScreenRect() const { return fitSafeArea ? SafeRect() : FullRect(); }
    Rect FullRect() const { return {0.0f, 0.0f, screenSize.x, screenSize.y}; }
    Rect SafeRect() const;
};

// Places a UI element inside its parent's rectangle: the parent object's
// RectTransform or, failing that, the nearest Canvas above.
//
// The anchors mark fractions of the parent's rectangle; sizeDelta is how much
// bigger than the anchored area this one is, and anchoredPosition is where its
// pivot sits relative to the matching point of that area. So anchors (0,0)
// and (1,1) with no offsets fill the parent, and equal anchors give a fixed
// size box at that spot.
//
// The object's position, rotation and scale play no part.
class RectTransform : public Component {
public:
    static constexpr std::string_view kTypeName = "RectTransform";

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{};
    // A direct child of a canvas that fits the safe area is placed on the
    // whole screen instead.
    bool ignoreSafeArea = false;
    // How far beyond its rectangle a pointer still lands on this element, in
    // canvas units: a thumb-sized control can take a whole corner.
    Insets hitPadding{};

    // Worked out afresh on every call, so it is never stale; an element with
    // no canvas above it is placed in an empty rectangle at the origin.
    Rect ScreenRect() const;
    // ScreenRect grown by hitPadding: where pointers find this element.
    Rect HitRect() const;
    // Pixels per canvas unit here (1 without a canvas).
    float ScaleFactor() const;
    // ScreenRect for a caller that already knows the parent's rectangle and
    // the scale, as a walk down the hierarchy does.
    Rect PlacedIn(const Rect& parent, float scale) const;

    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Anchors (0,0)-(1,1) and no offsets: the same rectangle as the parent.
    void Stretch();

private:
    Rect ParentRect() const;
};

}  // namespace engine
