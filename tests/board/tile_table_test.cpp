/*
 * Holds the tile table to its promises. The first test walks the rows beside the palette's assets
 * and checks name, art, button kind, named field, trait lists and partner. The second looks at the
 * table alone and checks that layers, traits, doors and buttons do not contradict each other, so
 * rules that test one trait can rely on what it implies.
 */
#include "board/tile_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "board/button_tile.h"
#include "board/level.h"
#include "setup/palette.h"

using halfway::kTileCount;
using halfway::kTileTable;
using halfway::Level;
using halfway::TileDoor;
using halfway::TileKind;
using halfway::TileLayer;
using halfway::TileTrait;

namespace {

const TileKind& Row(std::string_view name) {
    // An index of kTileCount or more means the name is unknown. The expectation then fails, and
    // row 0 stands in so that the table is not read past its end.
    const std::size_t k = halfway::TileIndex(name);
    EXPECT_LT(k, kTileCount) << name;
    return kTileTable[k < kTileCount ? k : 0];
}

}  // namespace

// The game's palette is the table made into assets: one of each name, with its
// art on disk, its button kind, its field and its trait lists.
TEST(TileTable, EachRowIsOneAssetWithItsArtFieldAndTraits) {
    const halfway::Palette& p = halfway::GamePalette();
    // Collects each field a row fills. As repeats are refused, a final size equal to the number of
    // fields in NamedTiles proves that none was left out. That number comes from sizeof, so the
    // struct may hold nothing but TileRef members.
    std::vector<halfway::TileRef halfway::NamedTiles::*> fields;
    for (std::size_t k = 0; k < kTileCount; ++k) {
        const TileKind& row = kTileTable[k];
        SCOPED_TRACE(std::string(row.name));
        // The palette keeps its assets in table order, so one index serves both.
        const engine::TileRef tile = p.all[k];
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->Name(), row.name);
        EXPECT_EQ(tile->sprite, row.art);
        // Looks on disk under the source directory, so the test needs the source tree where it
        // runs.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::string(HALFWAY_SOURCE_DIR "/assets/") + std::string(row.art) +
                                                     ".svg"));
        for (std::size_t other = k + 1; other < kTileCount; ++other) {
            EXPECT_FALSE(Level::Match(tile, p.all[other])) << p.all[other]->Name();
        }

        const auto* button = dynamic_cast<const halfway::ButtonTile*>(tile);
        // Compared as two booleans, so it fails for a button row made into a plain tile as well as
        // for a plain row made into a button.
        EXPECT_EQ(button != nullptr, row.Has(TileTrait::Button));
        if (button != nullptr) {
            EXPECT_EQ(button->buttonActionType, row.action);
        }

        if (row.field != nullptr) {
            EXPECT_EQ(p.*row.field, tile);
            EXPECT_EQ(std::find(fields.begin(), fields.end(), row.field), fields.end()) << "two rows fill one field";
            fields.push_back(row.field);
        }
        for (std::size_t t = 0; t < halfway::kTileTraitCount; ++t) {
            const auto trait = static_cast<TileTrait>(t);
            // Checks both directions: a tile missing from its trait's list fails, and so does one
            // listed without having the trait.
            EXPECT_EQ(Level::Match(tile, p.With(trait)), row.Has(trait)) << "trait " << t;
        }
        const engine::TileRef partner = p.Becomes(tile);
        // A tile with no partner gives an empty view, which has to equal the row's own entry.
        EXPECT_EQ(partner ? std::string_view(partner->Name()) : std::string_view(), row.becomes);
    }
    // Every named field has its row.
    EXPECT_EQ(fields.size(), sizeof(halfway::NamedTiles) / sizeof(engine::TileRef));
}

// What the rules' tests of a tile take for granted about the traits.
TEST(TileTable, TraitsAgreeWithLayersAndEachOther) {
    int openDoors = 0;
    int closedDoors = 0;
    for (const TileKind& row : kTileTable) {
        SCOPED_TRACE(std::string(row.name));
        const bool onHands = row.layer == TileLayer::Hand;
        // Whatever blocks is never walked into, so it neither moves nor presses.
        if (row.Has(TileTrait::Blocks)) {
            EXPECT_FALSE(row.Has(TileTrait::Pushed));
            EXPECT_FALSE(row.Has(TileTrait::PressesButton));
            EXPECT_FALSE(row.Has(TileTrait::BlocksForward));
        }
        // A button's cell also holds what presses it, so pressers and pushed
        // tiles live on the other layers.
        if (row.Has(TileTrait::Pushed) || row.Has(TileTrait::PressesButton)) {
            EXPECT_NE(row.layer, TileLayer::Button);
        }
        if (row.Has(TileTrait::Base)) {
            EXPECT_TRUE(onHands && row.Has(TileTrait::Pushed));
        }
        for (TileTrait handOnly : {TileTrait::Head, TileTrait::BlocksForward, TileTrait::CutByDoor}) {
            // Reads as an implication: a row with one of these traits must be on the hand layer,
            // while hand rows are free to lack them.
            EXPECT_TRUE(onHands || !row.Has(handOnly)) << "trait " << static_cast<int>(handOnly);
        }
        if (row.Has(TileTrait::CrushedByDoor)) {
            EXPECT_TRUE(row.layer == TileLayer::Element && row.Has(TileTrait::Pushed));
        }

        if (row.Has(TileTrait::Button)) {
            EXPECT_EQ(row.layer, TileLayer::Button);
            EXPECT_EQ(row.door, TileDoor::None);
            const TileKind& partner = Row(row.becomes);
            EXPECT_TRUE(partner.Has(TileTrait::Button));
            EXPECT_EQ(partner.action, row.action);
            // Pressing flips the pressed state and keeps the action, so a button can never name
            // itself as its partner.
            EXPECT_NE(partner.pressed, row.pressed);
        }
        if (row.door != TileDoor::None) {
            EXPECT_EQ(row.layer, TileLayer::Button);
            // An equality, not a one-way check: closed doors must block and open ones must not.
            EXPECT_EQ(row.Has(TileTrait::Blocks), row.door == TileDoor::Closed);
            const TileKind& partner = Row(row.becomes);
            EXPECT_NE(partner.door, TileDoor::None);
            // Together with the line above, an open door has to lead to a closed one and the
            // reverse. With one of each, as counted at the end, the two must name each other.
            EXPECT_NE(partner.door, row.door);
            (row.door == TileDoor::Open ? openDoors : closedDoors) += 1;
        }
        if (row.pressed) {
            EXPECT_TRUE(row.Has(TileTrait::Button));
        }
    }
    // The door rules name one open and one closed door.
    EXPECT_EQ(openDoors, 1);
    EXPECT_EQ(closedDoors, 1);
}
