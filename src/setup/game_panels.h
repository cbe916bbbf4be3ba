#pragma once

namespace engine {
class Scene;
}

namespace halfway {

class BoardCamera;
class LevelController;

// The screens of the flow on one canvas: title, success, prompt, version,
// level label, control hints, the progress row, the sticks, the tap target
// and the curtain; wired into the level controller and the board camera.
void BuildGamePanels(engine::Scene& scene, LevelController& flow, BoardCamera& fit, int levelCount);

}  // namespace halfway
