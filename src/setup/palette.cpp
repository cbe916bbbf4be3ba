/*
 * Turns each row of kTileTable into a heap-owned asset and a palette entry at the same index,
 * builds that set once, on first use, and assigns it to tile pools on request.
 */
#include "setup/palette.h"

#include <memory>
#include <string>
#include <vector>

#include "board/button_tile.h"

namespace halfway {
namespace {

struct PaletteStore {
    std::vector<std::unique_ptr<TileAsset>> assets;
    Palette palette{};
};

PaletteStore MakePalette() {
    PaletteStore s;
    std::array<TileRef, kTileCount> tiles{};
    for (std::size_t k = 0; k < kTileCount; ++k) {
        const TileKind& kind = kTileTable[k];
        std::unique_ptr<TileAsset> tile;
        if (kind.Has(TileTrait::Button)) {
            tile = std::make_unique<ButtonTile>(std::string(kind.name), kind.action);
        } else {
            tile = std::make_unique<TileAsset>(std::string(kind.name));
        }
        tile->sprite = std::string(kind.art);
        // Taken before the move below empties tile; the address stays good because moving a
        // unique_ptr does not move the asset.
        tiles[k] = tile.get();
        s.assets.push_back(std::move(tile));
    }
    s.palette.Fill(tiles);
    return s;
}

}  // namespace

const Palette& GamePalette() {
    static const PaletteStore store = MakePalette();
    return store.palette;
}

void AssignPalette(TilePool& pool, const Palette& p) { static_cast<PaletteTiles&>(pool) = p; }

}  // namespace halfway
