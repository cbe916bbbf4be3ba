/*
 * Shows a progress tick by tweening the alpha of its image, and that alpha is also what Ticked
 * reads. AddTick fades in over 0.5 s, then stores the callback and runs it 1 s later, so the
 * caller hears back about 1.5 s after asking.
 */
#include "flow/level_checkbox.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/object_tweens.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"

namespace halfway {
namespace {

engine::Tween& FadeImage(engine::Image& image, float alpha, float duration) {
    engine::Image* i = &image;
    // The getter and setter hold a raw pointer to the image, so the tween is tied to the image's
    // life token.
    return image.GetScene()
        .Tweens()
        .To<float>([i] { return i->color.a; }, [i](float a) { i->color.a = a; }, alpha, duration)
        .SetTarget(i, i->LifeToken());
}

}  // namespace

void LevelCheckbox::AddTick(std::function<void()> cb) {
    if (engine::SceneObject* t = tick.Get()) engine::PunchLocalScale(*t, {1, 1, 1}, 0.5f, 1, 1.0f);
    if (engine::Image* image = tickImage.Get()) {
        FadeImage(*image, 1.0f, 0.5f).OnComplete([this, cb = std::move(cb)] { DelayCallback(cb); });
    }
}

void LevelCheckbox::RemoveTick() {
    if (engine::Image* image = tickImage.Get()) FadeImage(*image, 0.0f, 0.1f);
}

void LevelCheckbox::DelayCallback(std::function<void()> cb) {
    callback = std::move(cb);
    Invoke("DoCallback", 1.0f, [this] { DoCallback(); });
}

void LevelCheckbox::DoCallback() {
    if (callback) callback();
}

bool LevelCheckbox::Ticked() const {
    const engine::Image* image = tickImage.Get();
    return image && image->color.a > 0.0f;
}

}  // namespace halfway
