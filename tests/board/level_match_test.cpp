/*
 * Pins down tile matching, which goes by exact asset name and not by pointer. Each form is tried:
 * tile, name or grid cell against a single tile or a list. Anything absent on either side matches
 * nothing.
 */
#include <gtest/gtest.h>

#include "board/level.h"
#include "engine/grid/grid_layer.h"

using engine::CellPos;
using engine::GridLayer;
using engine::TileAsset;
using halfway::Level;

namespace {

// Two assets with one name stand for the same tile; a renamed copy does not.
struct Tiles {
    // Lists and layers hold pointers to these members, so a Tiles object has to outlive both.
    TileAsset wall{"wall"};
    TileAsset wallTwin{"wall"};
    TileAsset pushable{"pushable"};
    TileAsset renamedWall{"Wall"};
};

}  // namespace

TEST(LevelMatch, ComparesByNameInEveryForm) {
    Tiles t;
    const engine::TileRef list[] = {&t.pushable, &t.wallTwin};
    GridLayer layer;
    // The twin is placed, not wall itself, so a match on this cell can only come from the name.
    layer.SetTile({1, 2}, &t.wallTwin);

    EXPECT_TRUE(Level::Match(&t.wall, &t.wallTwin));
    EXPECT_TRUE(Level::Match(&t.wall, list));
    EXPECT_TRUE(Level::Match("wall", list));
    EXPECT_TRUE(Level::Match("wall", &t.wallTwin));
    EXPECT_TRUE(Level::Match(layer, CellPos{1, 2}, &t.wall));

    EXPECT_FALSE(Level::Match(&t.renamedWall, &t.wall)) << "names are compared exactly";
    EXPECT_FALSE(Level::Match(&t.renamedWall, list));
    EXPECT_FALSE(Level::Match("Wall", list));
    // A prefix is not enough; the whole name has to be equal.
    EXPECT_FALSE(Level::Match("wal", &t.wall));
    EXPECT_FALSE(Level::Match(layer, CellPos{1, 2}, &t.renamedWall));
}

TEST(LevelMatch, EmptyCellsAbsentTilesAndEmptyListsMatchNothing) {
    Tiles t;
    GridLayer layer;
    layer.SetTile({0, 0}, &t.wall);
    EXPECT_FALSE(Level::Match(layer, CellPos{5, 5}, &t.wall)) << "empty cell";
    EXPECT_FALSE(Level::Match(layer, CellPos{0, 0}, nullptr)) << "absent tile";
    EXPECT_FALSE(Level::Match("wall", std::span<const engine::TileRef>{}));
    EXPECT_FALSE(Level::Match(&t.wall, std::span<const engine::TileRef>{}));
    EXPECT_FALSE(Level::Match("wall", nullptr));
    EXPECT_FALSE(Level::Match(&t.wall, nullptr));
    // A null tile matches nothing even when the list holds a real one.
    EXPECT_FALSE(Level::Match(nullptr, {&t.wall}));
    EXPECT_TRUE(Level::Match(&t.wall, {nullptr, &t.wallTwin})) << "holes in a list are skipped";
}
