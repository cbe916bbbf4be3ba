/*
 * Builds tweens that move, scale or rotate a scene object, through the tween manager of the
 * object's scene. Each function passes a getter and a setter that hold a plain pointer to the
 * object, then ties the tween to the object's address and life token. The tween calls the getter
 * when it first runs, after any delay, so the start value is the one the object has at that
 * moment.
 */
#include "engine/tween/object_tweens.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween_manager.h"

namespace engine {
namespace {

// The life token guards the plain pointers in the accessors: once it expires, the tween drops
// itself instead of calling them. The same tween comes back, so callers can chain further
// settings.
Tween& Targeted(Tween& tween, SceneObject& object) { return tween.SetTarget(&object, object.LifeToken()); }

}  // namespace

Tween& TweenLocalPosition(SceneObject& object, Vec3 end, float duration) {
    SceneObject* o = &object;
    return Targeted(object.GetScene().Tweens().To<Vec3>([o] { return o->LocalPosition(); },
                                                        [o](Vec3 v) { o->SetLocalPosition(v); }, end, duration),
                    object);
}

Tween& TweenLocalX(SceneObject& object, float endX, float duration) {
    SceneObject* o = &object;
    return Targeted(object.GetScene().Tweens().To<float>([o] { return o->LocalPosition().x; },
                                                         [o](float x) {
                                                             // The position is read afresh for each write, so
                                                             // changes that other code makes to y and z meanwhile
                                                             // are kept.
                                                             Vec3 p = o->LocalPosition();
                                                             p.x = x;
                                                             o->SetLocalPosition(p);
                                                         },
                                                         endX, duration),
                    object);
}

Tween& TweenLocalScale(SceneObject& object, Vec3 end, float duration) {
    SceneObject* o = &object;
    return Targeted(object.GetScene().Tweens().To<Vec3>([o] { return o->LocalScale(); },
                                                        [o](Vec3 v) { o->SetLocalScale(v); }, end, duration),
                    object);
}

// Works on the world rotation, whereas ShakeRotation works on the local one.
Tween& TweenRotation(SceneObject& object, Vec3 endEulerDegrees, float duration) {
    SceneObject* o = &object;
    return Targeted(
        object.GetScene().Tweens().RotateTo([o] { return o->WorldRotation(); }, [o](Quat q) { o->SetWorldRotation(q); },
                                            endEulerDegrees, duration),
        object);
}

// The punch is an offset on the captured scale and ends back on it. Swings follow eased progress:
// with the default OutQuad and 10 swings, 7.5 of them have passed at half the duration.
Tween& PunchLocalScale(SceneObject& object, Vec3 punch, float duration, int vibrato, float elasticity) {
    SceneObject* o = &object;
    return Targeted(
        object.GetScene().Tweens().Punch([o] { return o->LocalScale(); }, [o](Vec3 v) { o->SetLocalScale(v); }, punch,
                                         duration, vibrato, elasticity),
        object);
}

Tween& ShakeRotation(SceneObject& object, float duration, Vec3 strengthDegrees, int vibrato, float randomness,
                     bool fadeOut) {
    SceneObject* o = &object;
    // Shaken as Euler offsets around the orientation at the start.
    return Targeted(object.GetScene().Tweens().Shake([o] { return o->LocalRotation().ToEuler(); },
                                                     [o](Vec3 e) { o->SetLocalRotation(Quat::FromEuler(e)); }, duration,
                                                     strengthDegrees, vibrato, randomness, fadeOut),
                    object);
}

}  // namespace engine
