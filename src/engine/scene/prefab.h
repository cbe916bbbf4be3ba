#pragma once

#include <functional>
#include <string>

namespace engine {

class Scene;
class SceneObject;

// A template of scene objects: a named recipe that builds one object (with its
// children and components, settings filled in) under a parent. Every
// instantiation builds a fresh, independent copy.
struct Prefab {
    std::string name;
    std::function<SceneObject&(Scene&, SceneObject* parent)> build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace engine
