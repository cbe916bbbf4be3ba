/*
 * Fades the curtain image's alpha and runs an optional callback when the tween completes. With no
 * image, neither fade starts and the callback is not run.
 */
#include "presentation/stage_curtain.h"

#include <utility>

#include "engine/tween/tween.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/image.h"

namespace halfway {

void StageCurtain::FadeOut(float fadeTime, std::function<void()> callback) {
    engine::Image* image = m_Image.Get();
    if (image == nullptr) return;
    // The lambda keeps the Ref, not the raw pointer, and tests it again when the fade ends.
    engine::TweenAlpha(*image, 0.0f, fadeTime).OnComplete([image = m_Image, callback = std::move(callback)] {
        // Nothing left to see, so nothing left to draw.
        if (image) image->SetEnabled(false);
        if (callback) callback();
    });
}

void StageCurtain::FadeIn(float fadeTime, std::function<void()> callback) {
    engine::Image* image = m_Image.Get();
    if (image == nullptr) return;
    // FadeOut leaves the image disabled, so it must be enabled before its alpha rises.
    image->SetEnabled(true);
    engine::Tween& tween = engine::TweenAlpha(*image, 1.0f, fadeTime);
    if (callback) tween.OnComplete(std::move(callback));
}

}  // namespace halfway
