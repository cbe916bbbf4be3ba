#pragma once

#include <string_view>

#include "board/game_types.h"
#include "engine/event/connection.h"
#include "engine/scene/prefab.h"

namespace halfway {

// Spawns a copy of a particle object wherever the rules ask for a burst.
class GlobalParticleSpawner : public Component {
public:
    static constexpr std::string_view kTypeName = "GlobalParticleSpawner";

    engine::Prefab toSpawn;

    void OnSpawnAtPos(Vec3 position);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Connection spawnAtPos_;
};

// Spawns a copy of a particle object where the scene says.
class ParticleSpawner : public Component {
public:
    static constexpr std::string_view kTypeName = "ParticleSpawner";

    engine::Prefab toSpawn;

    void SpawnParticles(const engine::SceneObject& parentTransform);
    void SpawnParticles(Vec3 atPosition);
};

// Copies `prefab` at a world position, unturned and with no parent.
engine::SceneObject* SpawnCopy(engine::Scene& scene, const engine::Prefab& prefab, Vec3 at);

}  // namespace halfway
