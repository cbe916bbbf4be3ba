/*
 * Checks the link between a tile's name and its numeric id, which lets names be matched by
 * comparing integers. Tiles built apart, with other constructor arguments or of a derived type,
 * must agree on the id, and InternTileName must give the same one. The id is also followed through
 * a rename and a copy.
 */
#include "engine/grid/tile_asset.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Stands in for the game's own tile kinds.
class DerivedTile : public TileAsset {
public:
    using TileAsset::TileAsset;
    int extra = 7;
};

TEST(TileAssetTest, EqualNamesShareAnIdAcrossAssetsAndKinds) {
    const TileAsset wallA("Wall");
    const TileAsset wallB("Wall", "wall_alt.png", Color::Black());
    const DerivedTile wallC("Wall");
    const TileAsset floor("Floor");

    EXPECT_EQ(wallA.NameId(), wallB.NameId());
    EXPECT_EQ(wallA.NameId(), wallC.NameId());
    EXPECT_EQ(wallA.NameId(), InternTileName("Wall"));
    EXPECT_NE(wallA.NameId(), floor.NameId());
    // Names are compared whole, not by prefix.
    EXPECT_NE(InternTileName("Wal"), InternTileName("Wall"));

    EXPECT_TRUE(SameName(&wallA, &wallC));
    EXPECT_FALSE(SameName(&wallA, &floor));
}

TEST(TileAssetTest, EmptyCellsMatchOnlyEachOther) {
    const TileAsset unnamed;
    // Id 0 stands for the empty name.
    EXPECT_EQ(unnamed.NameId(), 0u);
    EXPECT_EQ(InternTileName(""), 0u);

    EXPECT_TRUE(SameName(nullptr, nullptr));
    // An unnamed tile is still a tile.
    EXPECT_FALSE(SameName(nullptr, &unnamed));
    EXPECT_FALSE(SameName(&unnamed, nullptr));
}

TEST(TileAssetTest, RenamingAndCopyingKeepTheIdInStep) {
    TileAsset tile("Crate");
    // Taken before the rename, so it must go on carrying Crate's id.
    const TileAsset copy = tile;
    tile.SetName("Goal");

    EXPECT_EQ(tile.Name(), "Goal");
    EXPECT_EQ(tile.NameId(), InternTileName("Goal"));
    EXPECT_EQ(copy.NameId(), InternTileName("Crate"));
}

}  // namespace
}  // namespace engine
