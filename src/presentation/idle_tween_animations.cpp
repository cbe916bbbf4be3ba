/*
 * Starts endless tweens on each listed object and stops them by id when the component is
 * destroyed. Start completes the three ids before AnimateList uses them, one for each kind of
 * motion and shared by all the objects, so a single Kill covers the whole list. The pulse and the
 * rocking loop inside the tween system, while the punch restarts itself from its completion
 * callback.
 */
#include "presentation/idle_tween_animations.h"

#include <cstddef>

#include "common/utils.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/object_tweens.h"
#include "engine/tween/tween_manager.h"

namespace halfway {

void IdleTweenAnimations::Start() {
    // Unique ids, so destroying this component stops its own tweens only.
    m_PulseTweenId += Utils::RandomString(16);
    m_RotateTweenId += Utils::RandomString(16);
    m_PunchScaleTweenId += Utils::RandomString(16);
    if (animationList.empty()) animationList.emplace_back(&Owner());
    if (startOnAwake) AnimateList();
}

void IdleTweenAnimations::OnDestroy() {
    engine::TweenManager& tweens = GetScene().Tweens();
    tweens.Kill(m_PulseTweenId);
    tweens.Kill(m_RotateTweenId);
    tweens.Kill(m_PunchScaleTweenId);
}

void IdleTweenAnimations::AnimateList() {
    for (std::size_t i = 0; i < animationList.size(); ++i) {
        const Ref<engine::SceneObject> toAnimate = animationList[i];
        // With a delay of 0.2 the first object starts at once and the third waits 0.4 seconds.
        const float delayBy = delayBetweenAnimations * static_cast<float>(i);
        if (rotateActive) DoRotate2d(toAnimate, delayBy);
        if (pulseActive) DoPulse(toAnimate, delayBy);
        if (delayedPunchScaleActive) DoDelayedPunchScale(toAnimate, delayBy);
    }
}

void IdleTweenAnimations::DoPulse(Ref<engine::SceneObject> toAnimate, float delayBy) {
    engine::SceneObject* object = toAnimate.Get();
    if (object == nullptr) return;
    // The target is fixed from the scale at the time of the call: an object at 2 with the default
    // factor swings between 2 and 3. Calling this in the middle of a pulse would take the enlarged
    // scale as the new base.
    engine::TweenLocalScale(*object, object->LocalScale() * scaleAmount, pulseDuration)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetId(m_PulseTweenId)
        .SetEase(pulseEase)
        .SetDelay(delayBy);
}

void IdleTweenAnimations::DoDelayedPunchScale(Ref<engine::SceneObject> toAnimate, float delayBy) {
    engine::SceneObject* object = toAnimate.Get();
    if (object == nullptr) return;
    const float a = delayedPunchScaleScaleAmount;
    // delayBy is passed on to every following punch, so it lengthens each rest and not just the
    // first: with the default rest and a stagger of 0.3, the second object rests 2.3 seconds each
    // time.
    engine::PunchLocalScale(*object, {a, a, a}, delayedPunchScaleDuration, 1, 1.0f)
        .SetId(m_PunchScaleTweenId)
        .SetDelay(delayedPunchScaleDelayAmount + delayBy)
        .OnComplete([self = Ref<IdleTweenAnimations>(this), toAnimate, delayBy] {
            // Each punch books the next one, so they go on for ever.
            if (self) self->DoDelayedPunchScale(toAnimate, delayBy);
        });
}

void IdleTweenAnimations::DoRotate2d(Ref<engine::SceneObject> toAnimate, float delayBy) {
    engine::SceneObject* object = toAnimate.Get();
    if (object == nullptr) return;
    // One swing to one side, then rock between the two; the stagger holds
    // back only the rocking.
    engine::TweenRotation(*object, {0.0f, 0.0f, -rotateAmount}, rotateDuration)
        .SetEase(rotationEase)
        .SetId(m_RotateTweenId)
        .OnComplete([self = Ref<IdleTweenAnimations>(this), toAnimate, delayBy] {
            // The object or this component may have gone while the first swing ran, so both are
            // checked again before the next tween.
            engine::SceneObject* swung = toAnimate.Get();
            if (!self || swung == nullptr) return;
            // Starts from where the first swing ended, so with the default amount the yoyo runs
            // between -45 and 45 degrees.
            engine::TweenRotation(*swung, {0.0f, 0.0f, self->rotateAmount}, self->rotateDuration)
                .SetLoops(-1, engine::LoopType::Yoyo)
                .SetId(self->m_RotateTweenId)
                .SetEase(self->rotationEase)
                .SetDelay(delayBy);
        });
}

}  // namespace halfway
