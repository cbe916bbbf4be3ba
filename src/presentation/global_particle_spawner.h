#pragma once

#include <string_view>

#include "board/game_types.h"

namespace halfway {

// Spawns a particle burst wherever the rules ask for one.
class GlobalParticleSpawner : public Component {
public:
    static constexpr std::string_view kTypeName = "GlobalParticleSpawner";

    // A world position.
    static inline GameEvent<Vec3> SpawnAtPos;
};

}  // namespace halfway
