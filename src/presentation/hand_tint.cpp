/*
 * Gives the renderer a callback that picks a tint for each cell by looking the cell up in the two
 * hands' steps. Nothing is cached, so the colours follow the arms without any call to refresh
 * them.
 */
#include "presentation/hand_tint.h"

#include <algorithm>

#include "board/game_context.h"
#include "board/level.h"
#include "board/tile_pool.h"
#include "engine/render/grid_renderer.h"
#include "hands/hand_movement.h"

namespace halfway {
namespace {

bool Owns(const HandMovement* hand, CellPos p) {
    if (hand == nullptr) return false;
    const auto& steps = hand->posDirSteps;
    return std::any_of(steps.begin(), steps.end(), [&](const PositionDirection& s) { return s.position == p; });
}

}  // namespace

void TintHandLayer(engine::GridRenderer& renderer, Level& level, Color left, Color right) {
    // The callback is kept by the renderer, so it holds a Ref rather than the plain reference and
    // falls back to white once the level is gone.
    renderer.cellTint = [ref = Ref<Level>(level), left, right](CellPos p, TileRef tile) {
        const Level* l = ref.Get();
        if (l == nullptr) return Color::White();
        // The meeting cell is drawn in both hands' colours already.
        if (TilePool* pool = Game(*l).tilePool.Get(); pool && pool->clasp && Level::Match(tile, pool->clasp))
            return Color::White();
        if (Owns(l->handLeft.Get(), p)) return left;
        if (Owns(l->handRight.Get(), p)) return right;
        return Color::White();
    };
}

}  // namespace halfway
