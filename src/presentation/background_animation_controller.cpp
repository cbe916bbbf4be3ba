/*
 * Freezes or runs the background drift by setting its speed to 0 or 1, and keeps the choice in the
 * prefs store.
 */
#include "presentation/background_animation_controller.h"

#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene.h"
#include "presentation/background_drift.h"

namespace halfway {

void BackgroundAnimationController::Start() {
    // Only the key's presence counts, not its value, which is why activating deletes the key
    // instead of storing 0.
    backgroundAnimsDisabled = GetScene().Prefs().HasKey(playerPrefKey);
    if (backgroundAnimsDisabled) DeactivateBackgroundAnimation();
}

void BackgroundAnimationController::DeactivateBackgroundAnimation() {
    if (BackgroundDrift* a = animator.Get()) a->speed = 0.0f;
    GetScene().Prefs().SetInt(playerPrefKey, 1);
}

void BackgroundAnimationController::ActivateBackgroundAnimation() {
    if (BackgroundDrift* a = animator.Get()) a->speed = 1.0f;
    GetScene().Prefs().DeleteKey(playerPrefKey);
}

void BackgroundAnimationController::ToggleBackgroundAnimation() {
    // Read before the flip, since it picks the branch.
    const bool wasDisabled = backgroundAnimsDisabled;
    backgroundAnimsDisabled = !backgroundAnimsDisabled;
    if (wasDisabled)
        ActivateBackgroundAnimation();
    else
        DeactivateBackgroundAnimation();
}

}  // namespace halfway
