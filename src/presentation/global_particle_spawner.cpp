/*
 * Puts copies of a prefab into the scene, either when the game's SpawnAtPos event fires or when a
 * caller asks directly. Both routes end in SpawnCopy; OnEnable connects the event and OnDisable
 * drops the connection.
 */
#include "presentation/global_particle_spawner.h"

#include "board/game_context.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace halfway {

engine::SceneObject* SpawnCopy(engine::Scene& scene, const engine::Prefab& prefab, Vec3 at) {
    // An empty prefab spawns nothing and gives null, which the callers here ignore.
    if (!prefab) return nullptr;
    engine::SceneObject& copy = scene.Instantiate(prefab, nullptr);
    copy.SetWorldPosition(at);
    copy.SetLocalRotation({});
    return &copy;
}

void GlobalParticleSpawner::OnEnable() {
    spawnAtPos_ =
        engine::Connect<&GlobalParticleSpawner::OnSpawnAtPos>(Game(*this).globalParticleSpawner.SpawnAtPos, this);
}
void GlobalParticleSpawner::OnDisable() { spawnAtPos_ = {}; }

void GlobalParticleSpawner::OnSpawnAtPos(Vec3 position) { SpawnCopy(GetScene(), toSpawn, position); }

void ParticleSpawner::SpawnParticles(const engine::SceneObject& parentTransform) {
    SpawnCopy(GetScene(), toSpawn, parentTransform.WorldPosition());
}

void ParticleSpawner::SpawnParticles(Vec3 atPosition) { SpawnCopy(GetScene(), toSpawn, atPosition); }

}  // namespace halfway
