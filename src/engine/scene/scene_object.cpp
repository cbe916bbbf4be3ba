/*
 * Keeps the scene tree consistent as objects are switched, moved and given components, and works
 * out world transforms by walking up the parent chain on each request, with nothing cached. An
 * object is owned by its parent's child list or, without a parent, by the scene's roots, so moving
 * one hands a unique_ptr from one list to another. SetActive and SetParent compare the effective
 * active state before and after a change and tell the scene only when it flips.
 */
#include "engine/scene/scene_object.h"

#include <algorithm>

#include "engine/scene/scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (const auto& child : children_) {
        if (!child->destroyed_ && child->name_ == name) return child.get();
    }
    return nullptr;
}

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* o = this; o != nullptr; o = o->parent_) {
        if (!o->activeSelf_) return false;
    }
    return true;
}

void SceneObject::SetActive(bool active) {
    if (active == activeSelf_ || destroyed_) return;
    // Under an inactive ancestor both readings are false, so only the flag changes and the scene
    // is not told.
    const bool was = ActiveInHierarchy();
    activeSelf_ = active;
    const bool now = ActiveInHierarchy();
    if (was && !now) scene_->OnBecameInactive(*this);
    if (!was && now) scene_->OnBecameActive(*this);
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPosition) {
    if (parent == parent_ || parent == this || destroyed_) return;
    for (const SceneObject* p = parent; p != nullptr; p = p->parent_) {
        if (p == this) return;  // would make a cycle
    }
    // Both values depend on the old parent, so they are read before relinking.
    const Vec3 world = WorldPosition();
    const bool was = ActiveInHierarchy();

    std::unique_ptr<SceneObject> self;
    auto& from = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    if (it == from.end()) return;
    self = std::move(*it);
    from.erase(it);

    parent_ = parent;
    auto& to = parent_ ? parent_->children_ : scene_->roots_;
    to.push_back(std::move(self));
    // Only the position is restored; local rotation and scale stay as they were, so their world
    // values follow the new parent.
    if (keepWorldPosition) SetWorldPosition(world);

    const bool now = ActiveInHierarchy();
    if (was && !now) scene_->OnBecameInactive(*this);
    if (!was && now) scene_->OnBecameActive(*this);
}

Vec3 SceneObject::LocalToWorld(Vec3 p) const {
    const Vec3 scaled = Scale(p, localScale_);
    const Vec3 local = localRotation_.Rotate(scaled) + localPosition_;
    return parent_ ? parent_->LocalToWorld(local) : local;
}

Vec3 SceneObject::WorldPosition() const { return parent_ ? parent_->LocalToWorld(localPosition_) : localPosition_; }

// Undoes the parent's translation, rotation and scale in that order. With an unrotated parent at x
// = 10 and scale 2, a world x of 14 gives (14 - 10) / 2 = 2. An axis with zero scale cannot be
// divided back and gets 0.
void SceneObject::SetWorldPosition(Vec3 p) {
    if (!parent_) {
        localPosition_ = p;
        return;
    }
    const Vec3 parentPos = parent_->WorldPosition();
    const Vec3 unrotated = parent_->WorldRotation().Inverse().Rotate(p - parentPos);
    const Vec3 s = parent_->WorldScale();
    localPosition_ = {s.x != 0 ? unrotated.x / s.x : 0.0f, s.y != 0 ? unrotated.y / s.y : 0.0f,
                      s.z != 0 ? unrotated.z / s.z : 0.0f};
}

Quat SceneObject::WorldRotation() const {
    return parent_ ? (parent_->WorldRotation() * localRotation_).Normalized() : localRotation_;
}

void SceneObject::SetWorldRotation(Quat q) {
    localRotation_ = parent_ ? (parent_->WorldRotation().Inverse() * q).Normalized() : q;
}

Vec3 SceneObject::WorldScale() const { return parent_ ? Scale(parent_->WorldScale(), localScale_) : localScale_; }

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The owner must be set before OnAttached hands the component to the scene.
    c.owner_ = this;
    components_.push_back(std::move(component));
    scene_->OnAttached(c);
}

}  // namespace engine
