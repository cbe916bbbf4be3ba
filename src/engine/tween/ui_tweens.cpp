/*
 * Starts tweens on fields of UI components, using the tween manager of the scene the component
 * belongs to. The accessors hold a bare pointer to the component, so every new tween goes through
 * Targeted, which binds it to that component's life, before it is returned.
 */
#include "engine/tween/ui_tweens.h"

#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"

namespace engine {
namespace {

Tween& Targeted(Tween& tween, const Component& component) { return tween.SetTarget(&component, component.LifeToken()); }

// Image and TextLabel both keep their tint in a public `color`.
template <class Tinted>
Tween& TweenColorAlpha(Tinted& tinted, float endAlpha, float duration) {
    Tinted* t = &tinted;
    // The getter runs when the tween starts, after its delay, so a fade begins from the alpha of
    // that moment.
    return Targeted(tinted.GetScene().Tweens().template To<float>([t] { return t->color.a; },
                                                                  [t](float a) { t->color.a = a; }, endAlpha, duration),
                    tinted);
}

}  // namespace

Tween& TweenAnchoredPosition(RectTransform& rect, Vec2 end, float duration) {
    RectTransform* r = &rect;
    return Targeted(rect.GetScene().Tweens().To<Vec2>([r] { return r->anchoredPosition; },
                                                      [r](Vec2 p) { r->anchoredPosition = p; }, end, duration),
                    rect);
}

Tween& TweenAlpha(Image& image, float endAlpha, float duration) { return TweenColorAlpha(image, endAlpha, duration); }

Tween& TweenColor(Image& image, Color end, float duration) {
    Image* i = &image;
    // The setter writes all four channels, so of this and an alpha fade on the same image the
    // newer one decides the alpha.
    return Targeted(
        image.GetScene().Tweens().To<Color>([i] { return i->color; }, [i](Color c) { i->color = c; }, end, duration),
        image);
}

Tween& TweenAlpha(TextLabel& label, float endAlpha, float duration) {
    return TweenColorAlpha(label, endAlpha, duration);
}

}  // namespace engine
