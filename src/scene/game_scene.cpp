/*
 * Creates the scene's palette object, a tile pool filled by AssignPalette.
 */
#include "scene/game_scene.h"

#include "board/tile_pool.h"
#include "scene/palette.h"

namespace halfway {

void BuildGameScene(engine::Scene& scene) {
    engine::SceneObject& palette = scene.CreateObject("TilePool");
    AssignPalette(palette.AddComponent<TilePool>());
}

}  // namespace halfway
