#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "board/game_types.h"
#include "engine/tween/ease.h"

namespace engine {
class SceneObject;
}

namespace halfway {

// Endless idle motion on a list of objects: a pulse, a rocking rotation and
// a punch now and then, each object starting a little after the one before.
class IdleTweenAnimations : public Component {
public:
    static constexpr std::string_view kTypeName = "IdleTweenAnimations";

    bool rotateActive = false;
    float rotateAmount = 45.0f;  // degrees either side of upright
    float rotateDuration = 1.0f;
    engine::Ease rotationEase = engine::Ease::InOutBack;
    bool pulseActive = false;
    float scaleAmount = 1.5f;  // factor on the scale at the start
    float pulseDuration = 0.5f;
    engine::Ease pulseEase = engine::Ease::InOutBack;
    bool delayedPunchScaleActive = false;
    float delayedPunchScaleScaleAmount = 1.1f;
    float delayedPunchScaleDuration = 0.1f;
    float delayedPunchScaleDelayAmount = 2.0f;  // rest before each punch
    // Left empty, the component animates its own object.
    std::vector<Ref<engine::SceneObject>> animationList;
    float delayBetweenAnimations = 0.0f;
    bool startOnAwake = true;
    std::string m_PulseTweenId = "pulseTween_";
    std::string m_PunchScaleTweenId = "punchScaleTween_";
    std::string m_RotateTweenId = "rotateTween_";

    // Starts every listed object's animations; a second call adds a second
    // set on top of the first.
    void AnimateList();
    // Each does nothing when `toAnimate` is gone.
    void DoPulse(Ref<engine::SceneObject> toAnimate, float delayBy);
    void DoDelayedPunchScale(Ref<engine::SceneObject> toAnimate, float delayBy);
    void DoRotate2d(Ref<engine::SceneObject> toAnimate, float delayBy);

protected:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace halfway
