/*
 * Tests a grid in which a cell holds a tile reference and a transform, either of which can be set
 * without the other. Fixed examples cover orientation, bounds, visiting order, growth and refused
 * writes, and a long random run compares GridCells with a plain map. Cells hands out the contents,
 * SetCells puts a snapshot back, and Touched lists written cells until TouchedAll reports that the
 * list has been given up. Equality with == goes by tile name, while Differences and SameCell tell
 * two assets of one name apart.
 */
#include "engine/grid/grid_layer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/log/log.h"

namespace engine {
namespace {

class GridLayerTest : public testing::Test {
protected:
    // The layer stores references to these assets, so they are declared before it and outlive it;
    // GetTile is compared by address.
    const TileAsset wall{"Wall"};
    const TileAsset crate{"Crate"};
    const TileAsset goal{"Goal"};
    GridLayer layer;
};

// One call of the ForEachTile callback, kept as a value so that whole walks can be compared with
// ==.
struct Visit {
    CellPos pos;
    TileRef tile;
    TileTransform transform;
    bool operator==(const Visit&) const = default;
};

// A template because both GridLayer and the GridCells beneath it offer ForEachTile.
template <class Grid>
std::vector<Visit> Visits(const Grid& grid) {
    std::vector<Visit> out;
    grid.ForEachTile([&](CellPos p, TileRef t, const TileTransform& m) { out.push_back({p, t, m}); });
    return out;
}

TEST_F(GridLayerTest, EmptyLayerReadsEmptyEverywhere) {
    for (const CellPos p : {CellPos{0, 0}, CellPos{-5, 3}, CellPos{1000, -1000}}) {
        EXPECT_EQ(layer.GetTile(p), nullptr);
        EXPECT_FALSE(layer.HasTile(p));
        EXPECT_EQ(layer.GetTransform(p), TileTransform::Identity());
        EXPECT_EQ(layer.GetOrientation(p), Vec3());
    }
    EXPECT_TRUE(layer.Bounds().Empty());
    // An empty box has equal corners, so code that loops from min to max does nothing.
    EXPECT_EQ(layer.Bounds().min, layer.Bounds().max);
    EXPECT_EQ(layer.OccupiedCount(), 0);
    EXPECT_TRUE(Visits(layer).empty());
}

TEST_F(GridLayerTest, WritingATileKeepsTheCellsOrientation) {
    const CellPos p{3, -2};
    layer.SetTile(p, &wall);
    layer.SetOrientation(p, {0, 0, 270});
    layer.SetTile(p, &crate);
    EXPECT_EQ(layer.GetTile(p), &crate);
    EXPECT_EQ(layer.GetOrientation(p), Vec3(0, 0, 270));

    // An orientation given to an empty cell waits for its tile.
    const CellPos q{-4, 1};
    layer.SetOrientation(q, {0, 0, 90});
    EXPECT_FALSE(layer.HasTile(q));
    EXPECT_EQ(layer.OccupiedCount(), 1);
    layer.SetTile(q, &goal);
    EXPECT_EQ(layer.GetOrientation(q), Vec3(0, 0, 90));
}

TEST_F(GridLayerTest, ClearingResetsOrientation) {
    const CellPos a{1, 1};
    const CellPos b{2, 1};
    const CellPos c{5, 5};
    for (const CellPos p : {a, b, c}) {
        layer.SetTile(p, &wall);
        layer.SetOrientation(p, {0, 0, 180});
    }
    // Clear and writing a null tile must have the same effect: both drop the tile and its turn.
    layer.Clear(a);
    layer.SetTile(b, nullptr);
    for (const CellPos p : {a, b}) {
        EXPECT_FALSE(layer.HasTile(p));
        EXPECT_EQ(layer.GetTransform(p), TileTransform::Identity());
        // Since SetTile keeps a cell's orientation, a turn that had survived the clearing would
        // show up again under this new tile.
        layer.SetTile(p, &crate);
        EXPECT_EQ(layer.GetOrientation(p), Vec3(0, 0, 0));
    }
    layer.ClearAll();
    EXPECT_EQ(layer.OccupiedCount(), 0);
    EXPECT_TRUE(layer.Bounds().Empty());
    // The turn is read before and after a new tile is written, because a turn can also sit on an
    // empty cell.
    EXPECT_EQ(layer.GetOrientation(c), Vec3());
    layer.SetTile(c, &goal);
    EXPECT_EQ(layer.GetOrientation(c), Vec3());
}

TEST_F(GridLayerTest, OrientationsReadBackExactlyOrClose) {
    struct Case {
        Vec3 written;
        Vec3 read;
        bool exact;
    };
    // Angles come back in the range from 0 up to 360, so -90 reads as 270 and 450 as 90. Multiples
    // of 90 must be exact; other angles pass through the transform's floats and are only close.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, true},     {{0, 0, 90}, {0, 0, 90}, true},      {{0, 0, 180}, {0, 0, 180}, true},
        {{0, 0, 270}, {0, 0, 270}, true}, {{0, 0, -90}, {0, 0, 270}, true},    {{360, 0, 450}, {0, 0, 90}, true},
        {{0, 0, 45}, {0, 0, 45}, false},  {{10, 20, 30}, {10, 20, 30}, false},
    };
    int y = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.written.x << ", " << c.written.y << ", " << c.written.z);
        // A new row for each case keeps one case's turn from leaking into the next.
        const CellPos p{-1, y++};
        layer.SetTile(p, &wall);
        layer.SetOrientation(p, c.written);
        const Vec3 back = layer.GetOrientation(p);
        if (c.exact) {
            EXPECT_EQ(back, c.read);
            EXPECT_EQ(layer.GetTransform(p), TileTransform::FromEulerDegrees(c.written));
        } else {
            EXPECT_NEAR(back.x, c.read.x, 1e-4f);
            EXPECT_NEAR(back.y, c.read.y, 1e-4f);
            EXPECT_NEAR(back.z, c.read.z, 1e-4f);
        }
    }
    // A transform set directly reads back as the same angles.
    layer.SetTransform({0, 0}, TileTransform::FromEulerDegrees({0, 0, 90}));
    EXPECT_EQ(layer.GetOrientation({0, 0}), Vec3(0, 0, 90));
}

TEST(GridLayerConversionTest, WorldAndCellAgree) {
    struct Case {
        Vec3 world;
        CellPos cell;
    };
    // Coordinates round down and not toward zero: -0.5 falls in cell -1 and -10.5 in cell -11,
    // while -0.0 stays in cell 0. The z of the world position plays no part.
    const Case cases[] = {
        {{0, 0}, {0, 0}},     {{2.5f, -0.5f}, {2, -1}},     {{-0.0001f, 0.9999f}, {-1, 0}},
        {{-3, -7}, {-3, -7}}, {{23.999f, 15.5f}, {23, 15}}, {{-0.0f, -1.0f}, {0, -1}},
        {{1, 2, 5}, {1, 2}},  {{-10.5f, 10.5f}, {-11, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.world.x << ", " << c.world.y);
        EXPECT_EQ(GridLayer::WorldToCell(c.world), c.cell);
    }
    // The ranges cross zero on both axes. A cell's corner lies exactly on its edge and must map
    // back to the same cell, so the lower edge belongs to the cell.
    for (int x = -30; x <= 30; x += 7) {
        for (int y = -30; y <= 30; y += 11) {
            const CellPos p{x, y};
            EXPECT_EQ(GridLayer::CellToWorld(p), Vec3(static_cast<float>(x), static_cast<float>(y), 0));
            EXPECT_EQ(GridLayer::CellCenter(p), Vec3(x + 0.5f, y + 0.5f, 0));
            EXPECT_EQ(GridLayer::WorldToCell(GridLayer::CellToWorld(p)), p);
            EXPECT_EQ(GridLayer::WorldToCell(GridLayer::CellCenter(p)), p);
        }
    }
}

TEST_F(GridLayerTest, BoundsGrowAndShrinkExactly) {
    // The max corner is exclusive, so a lone tile at (2, 3) gives a box from (2, 3) to (3, 4).
    const auto box = [](int x0, int y0, int x1, int y1) { return CellBounds{{x0, y0}, {x1, y1}}; };
    layer.SetTile({2, 3}, &wall);
    EXPECT_EQ(layer.Bounds(), box(2, 3, 3, 4));
    layer.SetTile({-1, 5}, &wall);
    layer.SetTile({4, -2}, &wall);
    layer.SetTile({1, 1}, &wall);
    EXPECT_EQ(layer.Bounds(), box(-1, -2, 5, 6));
    // Orientation alone does not occupy a cell.
    layer.SetOrientation({40, 40}, {0, 0, 90});
    EXPECT_EQ(layer.Bounds(), box(-1, -2, 5, 6));

    layer.Clear({1, 1});  // interior
    EXPECT_EQ(layer.Bounds(), box(-1, -2, 5, 6));
    layer.Clear({4, -2});  // holds both max x and min y
    // The tiles left are (2, 3) and (-1, 5), so two sides move at once: min y rises from -2 to 3
    // and max x falls from 5 to 3.
    EXPECT_EQ(layer.Bounds(), box(-1, 3, 3, 6));
    layer.SetTile({-1, 5}, &crate);  // replacing does not move the box
    EXPECT_EQ(layer.Bounds(), box(-1, 3, 3, 6));
    layer.Clear({-1, 5});
    EXPECT_EQ(layer.Bounds(), box(2, 3, 3, 4));
    layer.Clear({2, 3});
    EXPECT_TRUE(layer.Bounds().Empty());
    EXPECT_EQ(layer.Bounds().min, layer.Bounds().max);
    EXPECT_EQ(layer.OccupiedCount(), 0);
}

TEST_F(GridLayerTest, ForEachTileVisitsXMajor) {
    const CellPos written[] = {{3, 0}, {-2, 4}, {0, -1}, {-2, -3}, {3, -5}, {0, 2}};
    for (const CellPos p : written) layer.SetTile(p, &wall);
    layer.SetOrientation({0, 2}, {0, 0, 180});
    layer.SetOrientation({9, 9}, {0, 0, 90});  // empty: not visited

    std::vector<CellPos> order;
    for (const Visit& v : Visits(layer)) order.push_back(v.pos);
    // Sorted by x, then by y within the same x, whatever the order of writing. Index 3 is
    // therefore (0, 2), the turned cell checked next.
    const std::vector<CellPos> expected = {{-2, -3}, {-2, 4}, {0, -1}, {0, 2}, {3, -5}, {3, 0}};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(Visits(layer)[3].transform, TileTransform::FromEulerDegrees({0, 0, 180}));
}

TEST_F(GridLayerTest, GrowingTowardNegativeCoordinatesKeepsCells) {
    layer.SetTile({0, 0}, &wall);
    layer.SetTile({5, 3}, &crate);
    layer.SetOrientation({5, 3}, {0, 0, 90});
    // A cell with a turn but no tile must survive growth as well, though bounds and counts do not
    // show it.
    layer.SetOrientation({2, 2}, {0, 0, 180});  // empty cell with a turn
    // This and the next two writes each lie outside everything written so far, in different
    // directions, so the storage has to grow and the existing cells have to keep their places.
    layer.SetTile({-7, -9}, &goal);
    layer.SetTile({-100, 50}, &wall);
    layer.SetTile({60, -80}, &goal);

    EXPECT_EQ(layer.GetTile({0, 0}), &wall);
    EXPECT_EQ(layer.GetTile({5, 3}), &crate);
    EXPECT_EQ(layer.GetOrientation({5, 3}), Vec3(0, 0, 90));
    EXPECT_EQ(layer.GetOrientation({2, 2}), Vec3(0, 0, 180));
    EXPECT_EQ(layer.GetTile({-7, -9}), &goal);
    EXPECT_EQ(layer.GetTile({-100, 50}), &wall);
    EXPECT_EQ(layer.OccupiedCount(), 5);
    // Tiles span x from -100 to 60 and y from -80 to 50; the exclusive max adds one to each.
    EXPECT_EQ(layer.Bounds(), (CellBounds{{-100, -80}, {61, 51}}));
    // The neighbour of a far tile must still read empty, which would fail if cells had been
    // shifted while growing.
    EXPECT_EQ(layer.GetTile({-6, -9}), nullptr);
}

TEST_F(GridLayerTest, SnapshotsCopyAndCompareByContent) {
    layer.SetTile({0, 0}, &wall);
    layer.SetTile({1, -1}, &crate);
    layer.SetOrientation({1, -1}, {0, 0, 270});
    // This is a copy: the edits that follow change the layer but must leave the snapshot alone.
    const GridCells snapshot = layer.Cells();
    EXPECT_TRUE(snapshot == layer.Cells());

    layer.SetTile({4, 4}, &goal);
    layer.SetOrientation({0, 0}, {0, 0, 45});
    EXPECT_FALSE(snapshot == layer.Cells());
    layer.SetCells(snapshot);
    EXPECT_TRUE(snapshot == layer.Cells());
    EXPECT_EQ(layer.GetTile({4, 4}), nullptr);
    EXPECT_EQ(layer.GetOrientation({1, -1}), Vec3(0, 0, 270));
    // The tile at (4, 4) is gone again, so the box must shrink back to what the snapshot covers.
    EXPECT_EQ(layer.Bounds(), (CellBounds{{0, -1}, {2, 1}}));

    // Built in another order, with other storage and another transform
    // table, and with a different asset of the same name: still equal.
    const TileAsset otherWall("Wall");
    GridCells other;
    other.SetOrientation({9, 9}, {0, 0, 33});
    other.SetTile({-20, 7}, &goal);
    other.SetTile({1, -1}, &crate);
    other.SetOrientation({1, -1}, {0, 0, 270});
    other.SetTile({0, 0}, &otherWall);
    // Clearing the two far cells removes their contents, so what remains is the same as in the
    // layer. Equality must depend on that and not on how much room was once needed or which
    // transforms were once in use.
    other.Clear({9, 9});
    other.Clear({-20, 7});
    EXPECT_TRUE(other == layer.Cells());
    other.ShrinkToFit();
    EXPECT_TRUE(other == layer.Cells());

    // The functions are plain pointers, so their lambdas capture nothing and get the tile they
    // need as an argument.
    struct Change {
        const char* what;
        void (*apply)(GridCells&, const TileAsset&);
    };
    const Change changes[] = {
        {"tile name",
         [](GridCells& g, const TileAsset& t) {
             g.SetTile({0, 0}, &t);
         }},
        {"turn of an occupied cell",
         [](GridCells& g, const TileAsset&) {
             g.SetOrientation({0, 0}, {0, 0, 90});
         }},
        {"turn of an empty cell",
         [](GridCells& g, const TileAsset&) {
             g.SetOrientation({3, 3}, {0, 0, 90});
         }},
        {"extra tile",
         [](GridCells& g, const TileAsset& t) {
             g.SetTile({-3, 2}, &t);
         }},
        {"missing tile",
         [](GridCells& g, const TileAsset&) {
             g.Clear({0, 0});
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // Each change starts from a copy that equals the snapshot, so a single edit accounts for
        // the inequality. Both directions are tried, as something extra on one side is something
        // missing on the other.
        GridCells changed = other;
        c.apply(changed, goal);
        EXPECT_FALSE(changed == snapshot);
        EXPECT_FALSE(snapshot == changed);
    }
}

// Drives a grid and a plain map through the same random edits and checks
// they never disagree; this is what catches storage growth, the bounds cache
// and transform table upkeep going wrong.
TEST(GridCellsModelTest, AgreesWithASimpleMapUnderRandomEdits) {
    const TileAsset kinds[] = {TileAsset("A"), TileAsset("B"), TileAsset("C")};
    struct Model {
        TileRef tile = nullptr;
        TileTransform transform;
    };
    std::map<std::pair<int, int>, Model> model;  // ordered x-major, like ForEachTile
    GridCells grid;
    // The fixed seed makes the random engine give the same numbers in each run, so a step number
    // printed by a failure can be reached again.
    std::mt19937 rng(1234);
    // Both ends are included, so roll(0, 99) has 100 equally likely results and the thresholds on
    // op below read as percentages.
    const auto roll = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    for (int step = 0; step < 5000; ++step) {
        // About one edit in a hundred may land far out and force growth. The others stay in a 25
        // by 19 area, so cells are often written again, cleared and turned.
        const bool far = roll(0, 99) == 0;
        const CellPos p = far ? CellPos{roll(-60, 60), roll(-60, 60)} : CellPos{roll(-12, 12), roll(-9, 9)};
        const auto key = std::make_pair(p.x, p.y);
        const int op = roll(0, 99);
        if (op < 40) {
            const TileRef t = &kinds[roll(0, 2)];
            grid.SetTile(p, t);
            // Indexing the map adds a missing entry with an identity transform, and an existing
            // entry keeps its turn, just as SetTile does in the grid.
            model[key].tile = t;
        } else if (op < 60) {
            grid.Clear(p);
            model.erase(key);
        } else if (op < 85) {
            // Mostly quarter turns, with enough odd angles to churn the table.
            const Vec3 e = roll(0, 2) == 0 ? Vec3{0, 0, static_cast<float>(roll(0, 359))}
                                           : Vec3{0, 0, 90.0f * static_cast<float>(roll(-4, 4))};
            grid.SetOrientation(p, e);
            // On an empty cell this leaves an entry with a turn and a null tile, which the counts
            // below must skip.
            model[key].transform = TileTransform::FromEulerDegrees(e);
        } else if (op < 95) {
            const TileTransform t = TileTransform::FromEulerDegrees({0, static_cast<float>(roll(0, 3) * 90), 0});
            grid.SetTransform(p, t);
            model[key].transform = t;
        } else if (op < 97) {
            grid.ShrinkToFit();
        } else if (op < 98) {
            // Assigns into an empty grid and back again, so the run goes on with storage that has
            // been through two copies.
            GridCells copy;
            copy = grid;
            ASSERT_TRUE(copy == grid);
            grid = copy;
        } else if (roll(0, 9) == 0) {
            // Reached in one of ten rolls within the last two percent, about 10 times in 5000
            // steps, so the grid has time to fill up between wipes.
            grid.ClearAll();
            model.clear();
        }
        // A zero turn on an empty cell leaves an entry that says no more than a missing one, so it
        // is dropped and the map holds just cells with something in them.
        if (auto it = model.find(key);
            it != model.end() && it->second.tile == nullptr && it->second.transform == TileTransform::Identity()) {
            model.erase(it);
        }

        // count is asked first because model[key] would insert an entry for a cell that has none.
        ASSERT_EQ(grid.GetTile(p), model.count(key) ? model[key].tile : nullptr) << step;
        ASSERT_EQ(grid.GetTransform(p), model.count(key) ? model[key].transform : TileTransform::Identity()) << step;

        // The box is worked out afresh from the map at each step, so a cached box in the grid that
        // was not updated is caught at the edit that caused it. With no tiles it stays the
        // default, empty box.
        CellBounds expected;
        int occupied = 0;
        for (const auto& [k, m] : model) {
            if (m.tile == nullptr) continue;
            const CellBounds one{{k.first, k.second}, {k.first + 1, k.second + 1}};
            expected = occupied++ == 0
                           ? one
                           : CellBounds{{std::min(expected.min.x, one.min.x), std::min(expected.min.y, one.min.y)},
                                        {std::max(expected.max.x, one.max.x), std::max(expected.max.y, one.max.y)}};
        }
        ASSERT_EQ(grid.OccupiedCount(), occupied) << step;
        ASSERT_EQ(grid.Bounds(), expected) << step;

        // The full comparison walks all cells, so it runs on every fiftieth step, 100 times in
        // all, while the cheaper checks above run each time.
        if (step % 50 == 0) {
            std::vector<Visit> want;
            for (const auto& [k, m] : model) {
                if (m.tile != nullptr) want.push_back({{k.first, k.second}, m.tile, m.transform});
            }
            // The map is sorted by x and then y, the order ForEachTile promises, so the two lists
            // can be compared without sorting.
            ASSERT_EQ(Visits(grid), want) << step;
            // This walk includes cells that have a turn but no tile, which ForEachTile leaves out.
            for (const auto& [k, m] : model) {
                ASSERT_EQ(grid.GetTransform({k.first, k.second}), m.transform) << step;
                ASSERT_EQ(grid.GetOrientation({k.first, k.second}), m.transform.ToEulerDegrees()) << step;
            }
        }
    }
}

TEST_F(GridLayerTest, WritesTooFarFromTheLayerAreRefused) {
    // The old echo setting is kept and put back after the refused writes, since the log is shared
    // with other tests.
    const bool echo = Log::SetEchoToStderr(false);
    Log::ClearLines();
    layer.SetTile({0, 0}, &wall);
    layer.SetTile({1 << 20, 1 << 20}, &crate);
    layer.SetOrientation({-(1 << 20), -(1 << 12)}, {0, 0, 90});
    Log::SetEchoToStderr(echo);

    EXPECT_EQ(layer.OccupiedCount(), 1);
    EXPECT_EQ(layer.GetTile({1 << 20, 1 << 20}), nullptr);
    EXPECT_EQ(layer.GetOrientation({-(1 << 20), -(1 << 12)}), Vec3());
    // The box is still the single cell at the origin: a refused write must not stretch it.
    EXPECT_EQ(layer.Bounds(), (CellBounds{{0, 0}, {1, 1}}));
    // Each refused write logs one message, the tile and the turn alike.
    ASSERT_EQ(Log::Lines().size(), 2u);
    EXPECT_EQ(Log::Lines()[0].level, LogLevel::Error);
}

TEST_F(GridLayerTest, CellsOffTheZeroPlaneAreRejected) {
    // With debug checks on, the statement runs and dies in a child process, so this layer is not
    // changed by it. With NDEBUG defined it runs right here instead, and the checks at the end
    // then show that a Clear at z = 2 leaves the tile at (1, 1) in place.
    EXPECT_DEBUG_DEATH(layer.SetTile({1, 1, 1}, &wall), "z = 0");
    EXPECT_DEBUG_DEATH(layer.SetOrientation({1, 1, -1}, {0, 0, 90}), "z = 0");
    layer.SetTile({1, 1}, &wall);
    EXPECT_DEBUG_DEATH(layer.Clear({1, 1, 2}), "z = 0");
    EXPECT_EQ(layer.GetTile({1, 1}), &wall);
    EXPECT_EQ(layer.OccupiedCount(), 1);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(GridLayerTest, NotesEveryWrittenCellUntilItCannotKeepTrack) {
    EXPECT_TRUE(layer.TouchedAll()) << "a new layer has told no one what it holds";
    // Until this call the layer counts as wholly touched and keeps no list; from here on single
    // writes are noted.
    layer.ForgetTouched();
    layer.SetTile({1, 1}, &wall);
    layer.SetOrientation({2, 0}, {0, 0, 90});
    layer.SetTransform({3, 0}, TileTransform::FromEulerDegrees({0, 0, 45}));
    layer.Clear({1, 1});
    EXPECT_FALSE(layer.TouchedAll());
    // Cells are listed in the order they were written, and repeats are kept: (1, 1) was set and
    // later cleared, so it appears twice.
    EXPECT_EQ(layer.Touched(), (std::vector<CellPos>{{1, 1}, {2, 0}, {3, 0}, {1, 1}}));

    const GridCells copy = layer.Cells();
    // The unary plus turns each lambda into a plain function pointer; without it the list would
    // mix different types and the loop would not compile.
    for (auto whole :
         {+[](GridLayer&l, const GridCells&) { l.ClearAll(); }, +[](GridLayer&l, const GridCells&c) { l.SetCells(c); },
          +[](GridLayer&l, const GridCells&) {
              // With <= the loop makes kMaxTouched + 1 writes, one more than the list may hold.
              // The cell is empty throughout, so a Clear that changes nothing is noted too.
              for (std::size_t i = 0; i <= GridLayer::kMaxTouched; ++i) l.Clear({0, 0});
          }}) {
        layer.ForgetTouched();
        whole(layer, copy);
        EXPECT_TRUE(layer.TouchedAll());
        // Once the layer gives up on single cells the list is emptied, so a reader must ask
        // TouchedAll before relying on Touched.
        EXPECT_TRUE(layer.Touched().empty());
    }
}

TEST_F(GridLayerTest, DifferencesAreExactCellByCell) {
    // Same name as the fixture's wall but a different object: == treats the two as equal, whereas
    // Differences must report the cell.
    const TileAsset otherWall("Wall");
    struct Case {
        const char* what;
        void (*change)(GridCells&, const TileAsset& wall, const TileAsset& otherWall);
        std::vector<CellPos> differ;
    };
    const Case cases[] = {
        {"nothing", [](GridCells&, const TileAsset&, const TileAsset&) {}, {}},
        {"another asset of the same name",
         [](GridCells& g, const TileAsset&, const TileAsset& w) {
             g.SetTile({1, 1}, &w);
         },
         {{1, 1}}},
        {"a turn on an empty cell",
         [](GridCells& g, const TileAsset&, const TileAsset&) {
             g.SetOrientation({0, 1}, {0, 0, 180});
         },
         {{0, 1}}},
        {"an odd turn, then back",
         [](GridCells& g, const TileAsset&, const TileAsset&) {
             g.SetOrientation({1, 1}, {0, 0, 45});
             // The odd turn may leave traces in the transform table, yet the cell ends as it began
             // and must not be reported.
             g.SetOrientation({1, 1}, {0, 0, 0});
         },
         {}},
        {"a cell far off, growing the storage",
         [](GridCells& g, const TileAsset& w, const TileAsset&) {
             // Only one of the two grids reaches out to this cell, so the comparison has to treat
             // a place beyond the other's storage as empty. The second edit, 34 degrees against
             // 33, checks that nearby odd angles are told apart.
             g.SetTile({-30, 40}, &w);
             g.SetOrientation({2, 0}, {0, 0, 34});
         },
         {{-30, 40}, {2, 0}}},
    };
    GridCells base;
    base.SetTile({1, 1}, &wall);
    base.SetTile({2, 0}, &crate);
    base.SetOrientation({2, 0}, {0, 0, 33});
    for (const Case& c : cases) {
        GridCells changed = base;
        c.change(changed, wall, otherWall);
        std::vector<CellPos> found;
        GridCells::Differences(changed, base, found);
        // The order counts as well: (-30, 40) comes before (2, 0), by x first.
        EXPECT_EQ(found, c.differ) << c.what;
        for (CellPos p : c.differ) EXPECT_FALSE(changed.SameCell(p, base)) << c.what;
        // Emptied before reuse, so that the count below covers the second comparison alone.
        found.clear();
        GridCells::Differences(base, changed, found);
        // Swapping the grids must find as many cells, including one that holds a tile only in the
        // second grid.
        EXPECT_EQ(found.size(), c.differ.size()) << c.what << ", the other way round";
    }
}

}  // namespace
}  // namespace engine
