#include "board/tile_pool.h"

#include "board/game_context.h"
#include "board/level.h"
#include "engine/scene/scene.h"

namespace halfway {

bool TilePool::ButtonMatch(std::string_view toMatch) const { return Level::Match(toMatch, With(TileTrait::Button)); }

void TilePool::Awake() {
    if (Game(*this).tilePool && Game(*this).tilePool.Get() != this) {
        // A second palette would split the rules between two sets of tiles.
        GetScene().Destroy(Owner());
        return;
    }
    Game(*this).tilePool = this;
}

}  // namespace halfway
