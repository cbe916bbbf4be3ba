#pragma once

#include <string>

#include "engine/math/color.h"
#include "engine/math/vec.h"
#include "engine/ui/text_label.h"

namespace engine {
class Scene;
class SceneObject;
class RectTransform;
class Image;
}  // namespace engine

namespace halfway::ui {

// The scene's UI is laid out for this size and scaled to fit the window.
inline constexpr engine::Vec2 kReferenceResolution{1200.0f, 800.0f};

// One type scale for every text, in canvas units (about 1.25 apart).
namespace type {
inline constexpr float kCaption = 20.0f;  // hints, versions, small print
inline constexpr float kBody = 24.0f;     // buttons and captions
inline constexpr float kLead = 30.0f;     // a line that matters: stats, hints
inline constexpr float kHeading = 36.0f;  // the level label, prompts, menu titles
inline constexpr float kTitle = 48.0f;    // the game's name
inline constexpr float kDisplay = 72.0f;  // the success shout
}  // namespace type

struct Anchor {
    engine::Vec2 min;
    engine::Vec2 max;
    engine::Vec2 pivot;
};
inline constexpr Anchor kTopCenter{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}};
inline constexpr Anchor kBottomCenter{{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}};
inline constexpr Anchor kBottomLeft{{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
inline constexpr Anchor kBottomRight{{1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f}};
inline constexpr Anchor kCenter{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
inline constexpr Anchor kStretch{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}};

engine::SceneObject& MakeCanvas(engine::Scene& scene, std::string name, int sortingOrder = 0);

// A UI element; `position` and `size` are in canvas units.
engine::RectTransform& MakeRect(engine::Scene& scene, engine::SceneObject& parent, std::string name, Anchor anchor,
                                engine::Vec2 position, engine::Vec2 size);

// Stretched over its parent, inset by the given canvas units on each side.
engine::RectTransform& MakeInset(engine::Scene& scene, engine::SceneObject& parent, std::string name, float left,
                                 float right, float top, float bottom);

engine::TextLabel& AddText(engine::RectTransform& rect, std::string text, float fontSize, engine::Color color,
                           engine::TextAlignment alignment = engine::TextAlignment::MiddleCenter);

engine::Image& AddImage(engine::RectTransform& rect, std::string image, engine::Color color = engine::Color::White());

}  // namespace halfway::ui
