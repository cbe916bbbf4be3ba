#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/routine.h"
#include "engine/scene/trackable.h"

namespace engine {

class Scene;
class SceneObject;
class Clock;

// A piece of behaviour or data living on a scene object. The scene drives its
// lifecycle: Awake when created (or when its object first becomes active),
// OnEnable/OnDisable as it is switched on and off, Start once before its first
// frame, Update and LateUpdate every frame, OnDestroy when it goes.
//
// A component can also be made on its own, outside any scene (plain data use,
// benchmarks); it then has no owner and no lifecycle.
class Component : public Trackable {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    ~Component() override;

    bool HasOwner() const { return owner_ != nullptr; }
    SceneObject& Owner() const;
    Scene& GetScene() const;
    const Clock& Time() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, awake, and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed_; }

    // Runs `call` after `delay` seconds of game time, unless cancelled by name
    // or by the death of this component.
    void Invoke(std::string name, float delay, std::function<void()> call);
    void CancelInvoke(std::string_view name);
    void CancelAllInvokes();
    bool IsInvoking(std::string_view name) const;

    // Starts a resumable routine; it runs at once up to its first wait. A
    // routine dies with its component and stops when the object is
    // deactivated. Returns false (and logs) when the object is inactive.
    bool StartRoutine(std::string name, Routine routine);
    void StopRoutine(std::string_view name);
    void StopAllRoutines();
    bool IsRoutineRunning(std::string_view name) const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // See Scene::ApplicationPause.
    virtual void OnApplicationPause(bool /*paused*/) {}

private:
    friend class Scene;
    friend class SceneObject;

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awake_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;
};

}  // namespace engine
