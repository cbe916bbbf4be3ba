#include "engine/ui/selectable.h"

#include <cmath>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"

namespace engine {
namespace {

// The link pointing most nearly along the direction; a tie goes to up or
// down, as menus are mostly columns.
SceneObject* Neighbour(const Selectable::Navigation& navigation, Vec2 direction) {
    if (direction.x == 0.0f && direction.y == 0.0f) return nullptr;
    if (std::abs(direction.x) > std::abs(direction.y))
        return direction.x > 0.0f ? navigation.selectOnRight.Get() : navigation.selectOnLeft.Get();
    return direction.y > 0.0f ? navigation.selectOnUp.Get() : navigation.selectOnDown.Get();
}

// A write to one channel (a fade moves only alpha) replaces that channel of
// the base and leaves the others as the base had them.
float Rebased(float base, float applied, float current) { return current == applied ? base : current; }

}  // namespace

bool Selectable::IsSelected() const { return HasOwner() && GetScene().Events().Selected() == &Owner(); }

void Selectable::Select() {
    if (IsNavigable()) GetScene().Events().SetSelected(&Owner());
}

bool Selectable::IsNavigable() const { return interactable && IsActiveAndEnabled(); }

Selectable::State Selectable::CurrentState() const {
    if (!interactable) return State::Disabled;
    if (pressed_) return State::Pressed;
    if (IsSelected()) return State::Highlighted;
    return State::Normal;
}

Color Selectable::StateColor() const {
    switch (CurrentState()) {
        case State::Normal:
            return normalColor;
        case State::Highlighted:
            return highlightedColor;
        case State::Pressed:
            return pressedColor;
        case State::Disabled:
            return disabledColor;
    }
    return normalColor;
}

void Selectable::OnMove(Vec2 direction) {
    if (Selectable* next = FindSelectableOnMove(direction)) GetScene().Events().SetSelected(&next->Owner());
}

Selectable* Selectable::FindSelectableOnMove(Vec2 direction) const {
    const Selectable* from = this;
    for (int hop = 0; hop < kMaxNavigationHops; ++hop) {
        SceneObject* next = Neighbour(from->navigation, direction);
        if (!next) return nullptr;
        Selectable* candidate = next->GetComponent<Selectable>();
        if (!candidate) return nullptr;  // a plain object has no links to follow
        if (candidate->IsNavigable()) return candidate;
        from = candidate;
    }
    return nullptr;
}

void Selectable::BeginPress() {
    if (!IsNavigable()) return;
    pressed_ = true;
    Select();
}

void Selectable::EndPress() { pressed_ = false; }

void Selectable::OnDisable() {
    pressed_ = false;
    RestoreImage();
}

void Selectable::ApplyTint() {
    Image* image = targetImage.Get();
    if (image != tinted_.Get()) {
        RestoreImage();
        tinted_ = image;
        if (!image) return;
        base_ = applied_ = image->color;
    }
    if (!image) return;
    const Color now = image->color;
    base_ = {Rebased(base_.r, applied_.r, now.r), Rebased(base_.g, applied_.g, now.g),
             Rebased(base_.b, applied_.b, now.b), Rebased(base_.a, applied_.a, now.a)};
    applied_ = base_ * StateColor();
    image->color = applied_;
}

void Selectable::RestoreImage() {
    Image* image = tinted_.Get();
    if (!image) return;
    // Only what the tint changed goes back; a channel written meanwhile stays.
    const Color now = image->color;
    image->color = {Rebased(base_.r, applied_.r, now.r), Rebased(base_.g, applied_.g, now.g),
                    Rebased(base_.b, applied_.b, now.b), Rebased(base_.a, applied_.a, now.a)};
    tinted_ = nullptr;
}

}  // namespace engine
