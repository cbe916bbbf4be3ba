#pragma once

#include "engine/scene/prefab.h"
#include "level_format/level_data.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace halfway {

class Level;

// The scene objects of one level: the board's three layers, the level's
// button records and undo list, and the two hands at their bases with their
// length labels. Every instantiation is a fresh board in its starting state.
engine::Prefab MakeLevelPrefab(LevelData data);

// Builds the level under `parent` now (inside a scene Build, so everything
// wakes together) and returns its Level.
Level& BuildLevel(engine::Scene& scene, engine::SceneObject* parent, const LevelData& data);

}  // namespace halfway
