#pragma once

#include <cassert>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/trackable.h"

namespace halfway {

// One instance of T per scene, made on first use on a hidden object that
// survives scene reloads. A T placed in a scene by hand does not register
// itself. T declares `static constexpr std::string_view kTypeName`.
template <typename T>
class Singleton : public engine::Component {
public:
    static T& Instance(engine::Scene& scene) {
        engine::Ref<T>& instance = scene.Service<Slot>().instance;
        if (T* live = instance.Get()) return *live;
        engine::SceneObject& object = scene.CreateObject(std::string(T::kTypeName));
        object.SetPersistent(true);
        T& made = object.AddComponent<T>();
        instance = &made;
        return made;
    }

protected:
    // Derived classes that override OnDestroy call this too.
    void OnDestroy() override {
        // Whichever T goes, the next read makes a fresh one.
        if (HasOwner()) GetScene().template Service<Slot>().instance = nullptr;
    }

private:
    struct Slot {
        engine::Ref<T> instance;
    };
};

}  // namespace halfway
