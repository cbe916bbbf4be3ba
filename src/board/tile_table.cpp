/*
 * Checks the tile table while compiling and spreads a palette's assets over it. Fill builds the
 * fields, trait lists and swap partners that With and Becomes later read.
 */
#include "board/tile_table.h"

namespace halfway {
namespace {

// The rules tell tiles apart by name alone, and a swap in place must land on
// a row that swaps back.
constexpr bool TableIsSound() {
    for (std::size_t a = 0; a < kTileCount; ++a) {
        const TileKind& kind = kTileTable[a];
        // TileIndex returns the first row with a name, so a repeat is caught at its later row: if
        // rows 3 and 7 shared a name, row 7 would get 3.
        if (kind.name.empty() || TileIndex(kind.name) != a) return false;
        if (kind.becomes.empty()) continue;
        const std::size_t b = TileIndex(kind.becomes);
        if (b == kTileCount || kTileTable[b].becomes != kind.name || kTileTable[b].layer != kind.layer) return false;
    }
    return true;
}
static_assert(TableIsSound(), "tile names must differ, and a tile's 'becomes' must name a tile that becomes it");

}  // namespace

void PaletteTiles::Fill(std::span<const TileRef, kTileCount> tiles) {
    // Without this a second Fill would list every tile twice.
    for (auto& list : withTrait_) list.clear();
    for (std::size_t k = 0; k < kTileCount; ++k) {
        const TileKind& kind = kTileTable[k];
        all[k] = tiles[k];
        if (kind.field != nullptr) this->*kind.field = tiles[k];
        for (std::size_t t = 0; t < kTileTraitCount; ++t)
            if (kind.Has(static_cast<TileTrait>(t))) withTrait_[t].push_back(tiles[k]);
        // Read from tiles, not all: doorClosed in row 10 needs row 11, which all does not hold
        // yet.
        becomes_[k] = kind.becomes.empty() ? nullptr : tiles[TileIndex(kind.becomes)];
    }
}

// A null result means no tile, a name outside the palette, or a tile without a partner.
TileRef PaletteTiles::Becomes(TileRef tile) const {
    if (tile == nullptr) return nullptr;
    for (std::size_t k = 0; k < kTileCount; ++k)
        if (all[k] != nullptr && all[k]->NameId() == tile->NameId()) return becomes_[k];
    return nullptr;
}

}  // namespace halfway
