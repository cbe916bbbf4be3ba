/*
 * Compares tiles by name and links a level to its button listener. The Match overloads take a tile
 * or a name on one side and a tile, a list or a layer's cell on the other, and an absent tile
 * fails each of them.
 */
#include "board/level.h"

#include "buttons/button_listener.h"
#include "engine/scene/scene_object.h"

namespace halfway {

bool Level::Match(TileRef tileA, TileRef tileB) {
    // Callers test for presence first; an absent tile still matches nothing.
    if (tileA == nullptr || tileB == nullptr) return false;
    return tileA->NameId() == tileB->NameId();
}

bool Level::Match(TileRef match, std::span<const TileRef> tiles) {
    if (match == nullptr) return false;
    for (TileRef t : tiles) {
        if (t != nullptr && t->NameId() == match->NameId()) return true;
    }
    return false;
}

// The span views the caller's list, which lives only until the call ends, so it must not be kept.
bool Level::Match(TileRef match, std::initializer_list<TileRef> tiles) {
    return Match(match, std::span<const TileRef>(tiles.begin(), tiles.size()));
}

// Compares the name's text, since the caller has no tile to take a NameId from.
bool Level::Match(std::string_view match, std::span<const TileRef> tiles) {
    for (TileRef t : tiles) {
        if (t != nullptr && t->Name() == match) return true;
    }
    return false;
}

bool Level::Match(std::string_view match, std::initializer_list<TileRef> tiles) {
    return Match(match, std::span<const TileRef>(tiles.begin(), tiles.size()));
}

bool Level::Match(std::string_view match, TileRef tile) { return tile != nullptr && tile->Name() == match; }

bool Level::Match(const GridLayer& layer, CellPos pos, TileRef tile) {
    if (tile == nullptr) return false;
    // An empty cell gives null here and so matches no tile.
    TileRef inCell = layer.GetTile(pos);
    return inCell != nullptr && inCell->NameId() == tile->NameId();
}

void Level::Awake() { buttonListener = Owner().GetComponent<ButtonListener>(); }

}  // namespace halfway
