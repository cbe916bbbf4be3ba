#pragma once

#include "engine/math/color.h"
#include "engine/math/vec.h"
#include "engine/tween/tween.h"

namespace engine {

class Image;
class RectTransform;
class TextLabel;

// Tweens of UI components. Each targets its component: it dies with it, and
// KillByTarget with the component's address reaches it.
Tween& TweenAnchoredPosition(RectTransform& rect, Vec2 end, float duration);
// Only the alpha moves; the colour's other channels are left as they are, so
// a tint changed while a fade runs is kept.
Tween& TweenAlpha(Image& image, float endAlpha, float duration);
Tween& TweenAlpha(TextLabel& label, float endAlpha, float duration);
// Every channel, alpha included.
Tween& TweenColor(Image& image, Color end, float duration);

}  // namespace engine
