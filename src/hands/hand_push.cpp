// Pushing a block, or the other hand's base with its whole arm.
#include <vector>

#include "board/game_context.h"
#include "engine/scene/scene_object.h"
#include "hands/hand_movement.h"

namespace halfway {

// Moves the tile at position one cell along direction. The checks all come before the first Clear,
// so a false return leaves the board as it was.
bool HandMovement::PushTile(CellPos position, Vec2 direction) {
    const TilePool& pool = *Game(*this).tilePool;
    GridLayer& hands = *level->handTilemap;
    GridLayer& elements = *level->elementTilemap;
    const GridLayer& buttons = *level->buttonTilemap;
    const CellPos ahead = GetProjectedPosition(position, direction);

    TileRef e = elements.GetTile(position);
    TileRef h = hands.GetTile(position);
    // The angle travels with the pushed tile.
    const Vec3 angle = h != nullptr ? hands.GetOrientation(position) : elements.GetOrientation(position);

    // A block cannot go onto any hand tile. A base is exempt here, because the cell ahead may hold
    // its own arm, which moves along with it.
    if (e != nullptr && hands.HasTile(ahead)) return false;
    if (elements.HasTile(ahead)) return false;
    if (Level::Match(buttons, ahead, pool.doorClosed)) return false;
    if (h != nullptr) {
        if (!pushingArm) return false;
        if (Level::Match(h, pool.With(TileTrait::Base)) && IsThisHand(position)) return false;
    }

    if (h == nullptr) {
        elements.Clear(position);
        elements.SetTile(ahead, e);
        elements.SetOrientation(ahead, angle);
        return true;
    }

    // The other hand's base: its whole arm moves one cell, keeping its shape.
    originator = false;
    HandMovement& other = *otherHand;
    // One blocked cell holds the whole arm: if two of three cells are free and the third faces a
    // block, nothing moves.
    for (const PositionDirection& s : other.posDirSteps) {
        if (HandBasePushArmBlockers(s.position, direction)) return false;
    }

    struct Lifted {
        CellPos to;
        TileRef tile;
        TileTransform transform;
    };
    std::vector<Lifted> lifted;
    lifted.reserve(other.posDirSteps.size());
    // Lift every cell before dropping any, so the arm can move onto its own cells.
    for (const PositionDirection& s : other.posDirSteps) {
        const CellPos n = GetProjectedPosition(s.position, direction);
        TileRef tile = hands.GetTile(s.position);
        // The head's cell is held twice, in currentHandPos and as the last step, so both must
        // shift together.
        if (Level::Match(tile, pool.With(TileTrait::Head))) other.currentHandPos = n;
        lifted.push_back({n, tile, hands.GetTransform(s.position)});
        hands.Clear(s.position);
    }
    for (std::size_t i = 0; i < lifted.size(); ++i) {
        other.posDirSteps[i].position = lifted[i].to;
        hands.SetTile(lifted[i].to, lifted[i].tile);
        hands.SetTransform(lifted[i].to, lifted[i].transform);
    }
    // BaseCell() reads the owner's position, so the owner has to follow its base or a later spawn
    // would use the old cell.
    other.Owner().SetLocalPosition(CorrectPositionalOffset(GridLayer::CellToWorld(other.posDirSteps[0].position)));

    // Called from MoveHand, the cell behind position holds the pushing hand, so no lifted cell can
    // have landed here and be wiped.
    hands.Clear(position);
    hands.SetTile(ahead, h);
    hands.SetOrientation(ahead, angle);
    return true;
}

// IsThisHand here means the pushing hand, whose cells block. The pushed arm's own cells do not,
// since they are vacated in the same move.
bool HandMovement::HandBasePushArmBlockers(CellPos posBeingMoved, Vec2 direction) const {
    const TilePool& pool = *Game(*this).tilePool;
    const CellPos p = GetProjectedPosition(posBeingMoved, direction);
    if (level->elementTilemap->HasTile(p)) return true;
    if (Level::Match(*level->buttonTilemap, p, pool.doorClosed)) return true;
    if (level->handTilemap->HasTile(p) && IsThisHand(p)) return true;
    return false;
}

}  // namespace halfway
