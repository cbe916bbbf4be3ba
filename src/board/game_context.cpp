/*
 * Reaches the game context through the scene's service lookup; the const overload casts because
 * that lookup may have to create the context.
 */
#include "board/game_context.h"

#include "engine/scene/scene.h"

namespace halfway {

GameContext& GameContext::Of(engine::Scene& scene) { return scene.Service<GameContext>(); }

const GameContext& GameContext::Of(const engine::Scene& scene) {
    return Of(const_cast<engine::Scene&>(scene));  // NOLINT(cppcoreguidelines-pro-type-const-cast)
}

GameContext& Game(const Component& component) { return GameContext::Of(component.GetScene()); }

}  // namespace halfway
