#pragma once

namespace engine {
class Scene;
}

namespace halfway {

class BackgroundAnimationController;

// Behind the board: the themed background with its overlay, the slowly
// drifting shapes between them, and the burst spawned where the rules ask
// for one (a door landing on a base or a block, a cut arm's cells).
BackgroundAnimationController& BuildGameBackdrop(engine::Scene& scene);

}  // namespace halfway
