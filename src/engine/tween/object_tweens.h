#pragma once

#include "engine/math/vec.h"
#include "engine/tween/tween.h"

namespace engine {

class SceneObject;

// Tweens of a scene object's transform. Each targets the object: it dies with
// it, and KillByTarget / RewindByTarget with the object's address reach it.
Tween& TweenLocalPosition(SceneObject& object, Vec3 end, float duration);
Tween& TweenLocalX(SceneObject& object, float endX, float duration);
Tween& TweenLocalScale(SceneObject& object, Vec3 end, float duration);
// World orientation to the given Euler angles (degrees), along the shortest arc.
Tween& TweenRotation(SceneObject& object, Vec3 endEulerDegrees, float duration);
Tween& PunchLocalScale(SceneObject& object, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
Tween& ShakeRotation(SceneObject& object, float duration, Vec3 strengthDegrees, int vibrato = 10,
                     float randomness = 90.0f, bool fadeOut = true);

}  // namespace engine
