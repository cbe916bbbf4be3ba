#pragma once

#include "engine/scene/scene.h"

namespace halfway {

// Builds the game's one scene: the palette and, as the game grows, the level
// flow, screens, audio and menus.
void BuildGameScene(engine::Scene& scene);

}  // namespace halfway
