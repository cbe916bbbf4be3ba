#pragma once

#include <vector>

#include "engine/scene/scene.h"
#include "level_format/level_data.h"

namespace halfway {

// Names of the scene's objects that tools and tests look for.
namespace game_names {
inline constexpr const char* kLevelController = "LevelController";
inline constexpr const char* kCameraRig = "CameraRig";
inline constexpr const char* kLevelScreen = "LevelScreen";
inline constexpr const char* kClickToContinue = "ClickToContinue";
inline constexpr const char* kLevelOverview = "LevelOverview";
inline constexpr const char* kLevelSelect = "LevelSelect";
}  // namespace game_names

// Builds the game's one scene: the level flow with its screens, the level
// templates in play order, the progress row, the sticks and hints, the
// speedrun labels, the curtain and the camera.
void BuildGameScene(engine::Scene& scene, const std::vector<LevelData>& levels);

// A level template as the game shows it: the board with its drawing.
engine::Prefab MakeDressedLevelPrefab(LevelData data);

}  // namespace halfway
