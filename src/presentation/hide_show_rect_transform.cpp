/*
 * Moves a panel between its visible position and a spot beyond one screen edge. Awake must run
 * first: it finds the RectTransform, works out the hidden spot and completes the tween id. Show
 * and Hide then record the wanted state and hand the motion to Slide.
 */
#include "presentation/hide_show_rect_transform.h"

#include <utility>

#include "common/utils.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/rect_transform.h"

namespace halfway {

void HideShowRectTransform::Awake() {
    // The random suffix keeps the tweens of different panels apart, though each starts from the
    // same default id.
    tweenId += Utils::RandomString(16);
    m_RectTransform = Owner().GetComponent<engine::RectTransform>();
    shown_ = !startHidden;

    // Twice the screen away clears the screen whatever the panel's anchors.
    const engine::Resolution screen = GetScene().GetPlatform().DisplayResolution();
    // On a 1920 by 1080 display the offsets are 3840 and 2160. They are taken once, so a later
    // change of resolution does not alter them.
    const float width = static_cast<float>(2 * screen.width);
    const float height = static_cast<float>(2 * screen.height);
    switch (hidePosition) {
        case HidePosition::Top:
            m_HiddenPosition = {0.0f, height};
            break;
        case HidePosition::Bottom:
            m_HiddenPosition = {0.0f, -height};
            break;
        case HidePosition::Left:
            m_HiddenPosition = {-width, 0.0f};
            break;
        case HidePosition::Right:
            m_HiddenPosition = {width, 0.0f};
            break;
        default:
            // A side outside the four keeps whatever hidden spot the scene gave.
            if (engine::ApproxEqual(m_HiddenPosition, Vec2{})) {
                engine::Log::Error("No HiddenPosition or HidePosition set, suss it out m8.");
            }
            break;
    }

    // A panel that starts in view keeps the position it already has; visiblePosition is not
    // applied until Show.
    if (startHidden && m_RectTransform) m_RectTransform->anchoredPosition = m_HiddenPosition;
}

void HideShowRectTransform::Show(std::function<void()> callback) {
    // Set before the slide, so IsShown already answers true during the delay and the motion.
    shown_ = true;
    Slide(visiblePosition, showDelay, std::move(callback));
}

void HideShowRectTransform::Hide(std::function<void()> callback) {
    shown_ = false;
    Slide(m_HiddenPosition, hideDelay, std::move(callback));
}

void HideShowRectTransform::Slide(Vec2 to, float delay, std::function<void()> callback) {
    engine::RectTransform* rect = m_RectTransform.Get();
    // Without a panel the callback is dropped, not called, so callers must not count on it to
    // continue.
    if (rect == nullptr) return;
    engine::Tween& tween =
        engine::TweenAnchoredPosition(*rect, to, animateTime).SetId(tweenId).SetDelay(delay).SetEase(ease);
    if (callback) tween.OnComplete(std::move(callback));
}

}  // namespace halfway
