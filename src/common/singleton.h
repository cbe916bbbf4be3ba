#pragma once

#include <cassert>
#include <string>

#include "board/game_types.h"
#include "engine/scene/scene.h"

namespace halfway {

// One class-wide instance of T, made on first use on a hidden object that
// survives scene reloads. A T placed in a scene by hand does not register
// itself. T declares `static constexpr std::string_view kTypeName`.
template <typename T>
class Singleton : public Component {
public:
    static T& Instance() {
        if (T* live = _instance.Get()) return *live;
        engine::Scene* scene = engine::Scene::Active();
        assert(scene && "a singleton needs an active scene");
        engine::SceneObject& object = scene->CreateObject(std::string(T::kTypeName));
        object.SetPersistent(true);
        T& made = object.AddComponent<T>();
        _instance = &made;
        return made;
    }

protected:
    // Derived classes that override OnDestroy call this too.
    void OnDestroy() override {
        // Whichever T goes, the next read makes a fresh one.
        if (_instance) _instance = nullptr;
    }

private:
    static inline Ref<T> _instance;
};

}  // namespace halfway
