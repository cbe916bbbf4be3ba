#pragma once

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace halfway {

class BackgroundAnimationController;
class HintGiver;
class LevelController;
struct GameAudio;

// The pause menu on its own canvas above the game: a grid of buttons (resume,
// key bindings, mute, speedrun mode, level select, full screen, skip level,
// hide controls, delete save data, quit), the volume and dead-zone sliders,
// the key-bindings panel, and the on-screen menu, undo and restart buttons.
// Every control is reachable by pointer, keys and pad.
void BuildPauseMenu(engine::Scene& scene, LevelController& flow, engine::SceneObject& levelSelect,
                    const GameAudio& audio, HintGiver& hint, BackgroundAnimationController& backdrop);

}  // namespace halfway
