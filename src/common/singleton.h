#pragma once

#include <cassert>
#include <string>

#include "board/game_types.h"
#include "engine/scene/scene.h"

namespace halfway {

// One instance of T per scene, made on first use on a hidden object that
// survives scene reloads. A T placed in a scene by hand does not register
// itself. T declares `static constexpr std::string_view kTypeName`.
template <typename T>
class Singleton : public Component {
public:
    static T& Instance(engine::Scene& scene) {
        Ref<T>& instance = scene.Service<Slot>().instance;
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
        if (HasOwner()) GetScene().Service<Slot>().instance = nullptr;
    }

private:
    struct Slot {
        Ref<T> instance;
    };
};

}  // namespace halfway
