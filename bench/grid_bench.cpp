/*
 * Times the grid layer's reads, writes, bounds, walks and whole-grid copies on a board the size of
 * a level. Each benchmark fills its own layer the same way before its timed loop, so none depends
 * on another having run. The random-access ones draw the same cells from a fixed seed, some of
 * them past the walls. Results go through DoNotOptimize or ClobberMemory, since the optimizer
 * could otherwise drop work whose outcome is not used.
 */
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/grid/grid_layer.h"

namespace {

using engine::CellPos;
using engine::GridCells;
using engine::GridLayer;
using engine::TileAsset;
using engine::TileRef;
using engine::TileTransform;
using engine::Vec3;

constexpr int kWidth = 24;
constexpr int kHeight = 16;

// Tiles are told apart by address: the layer is handed pointers to these, and lookups compare
// against &kCrate, so they must outlive the layers.
const TileAsset kWall("Wall");
const TileAsset kFloor("Floor");
const TileAsset kCrate("Crate");

// A level-sized board: walls round the edge, floor inside, a few turned crates.
void FillBoard(GridLayer& layer) {
    for (int x = 0; x < kWidth; ++x) {
        for (int y = 0; y < kHeight; ++y) {
            const bool edge = x == 0 || y == 0 || x == kWidth - 1 || y == kHeight - 1;
            layer.SetTile({x, y}, edge ? &kWall : ((x * 7 + y) % 11 == 0 ? &kCrate : &kFloor));
            // The turn goes by position alone, so walls and floor get it too. Cell (1, 4) is a
            // crate, as 7 + 4 = 11; its sum of 5 passes this test, and 5 % 4 = 1 turns it 90
            // degrees.
            if ((x + y) % 5 == 0) layer.SetOrientation({x, y}, {0, 0, 90.0f * static_cast<float>((x + y) % 4)});
        }
    }
}

std::vector<CellPos> RandomCells(int count) {
    std::mt19937 rng(42);
    // A little past the board on every side, so misses are timed too.
    std::uniform_int_distribution<int> xs(-2, kWidth + 1);
    // Both ends are included, so the draw is from 28 columns by 20 rows. Of those 560 cells 384
    // are on the board, so roughly two lookups in three hit.
    std::uniform_int_distribution<int> ys(-2, kHeight + 1);
    std::vector<CellPos> cells;
    for (int i = 0; i < count; ++i) cells.push_back({xs(rng), ys(rng)});
    return cells;
}

void BM_GetTileSequential(benchmark::State& state) {
    GridLayer layer;
    FillBoard(layer);
    for (auto _ : state) {
        int found = 0;
        for (int x = 0; x < kWidth; ++x) {
            for (int y = 0; y < kHeight; ++y) found += layer.GetTile({x, y}) == &kCrate;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_GetTileSequential);

void BM_GetTileRandom(benchmark::State& state) {
    GridLayer layer;
    FillBoard(layer);
    const std::vector<CellPos> cells = RandomCells(4096);
    for (auto _ : state) {
        int found = 0;
        for (const CellPos& p : cells) found += layer.GetTile(p) != nullptr;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(cells.size()));
}
BENCHMARK(BM_GetTileRandom);

void BM_GetOrientationRandom(benchmark::State& state) {
    GridLayer layer;
    FillBoard(layer);
    const std::vector<CellPos> cells = RandomCells(4096);
    for (auto _ : state) {
        float sum = 0;
        for (const CellPos& p : cells) sum += layer.GetOrientation(p).z;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(cells.size()));
}
BENCHMARK(BM_GetOrientationRandom);

// Arg 0: quarter turns (what play writes). Arg 1: every cell at its own odd
// angle, so hundreds of distinct transforms are live at once (worst case).
void BM_SetTileAndOrientation(benchmark::State& state) {
    GridLayer layer;
    FillBoard(layer);
    const std::vector<CellPos> cells = RandomCells(4096);
    const bool odd = state.range(0) != 0;
    int i = 0;
    for (auto _ : state) {
        for (const CellPos& p : cells) {
            layer.SetTile(p, (i & 1) ? &kCrate : &kFloor);
            // With quarter turns, 4096 cells are a multiple of 4, so an entry in the list gets the
            // same angle on each pass. With odd angles, the range is 0 to 359.5 degrees in half
            // steps, and as 4096 % 720 is 496, the angles shift from pass to pass.
            const float angle = odd ? static_cast<float>(i % 720) * 0.5f : 90.0f * static_cast<float>(i & 3);
            layer.SetOrientation(p, {0, 0, angle});
            ++i;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(cells.size()));
}
BENCHMARK(BM_SetTileAndOrientation)->Arg(0)->Arg(1);

// A tween turning one cell a little every frame.
void BM_TweenOneCell(benchmark::State& state) {
    GridLayer layer;
    FillBoard(layer);
    float angle = 0.0f;
    for (auto _ : state) {
        // Wrapping at 359 keeps the angle below 360; a full turn takes about 970 steps.
        angle = angle >= 359.0f ? 0.0f : angle + 0.37f;
        layer.SetOrientation({5, 5}, {0, 0, angle});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TweenOneCell);

// A move empties an edge cell and fills another, then the view walks the board.
void BM_BoundsAfterChangeAndForEach(benchmark::State& state) {
    GridLayer layer;
    FillBoard(layer);
    int i = 0;
    for (auto _ : state) {
        const CellPos edge{0, i % kHeight};
        // The wall cell is put back before the walk, so the walk sees a whole board. Bounds is
        // asked once with the hole open and once after it is filled, each time following a change.
        layer.Clear(edge);
        benchmark::DoNotOptimize(layer.Bounds());
        layer.SetTile(edge, &kWall);
        int count = 0;
        layer.ForEachTile([&](CellPos, TileRef t, const TileTransform&) { count += t == &kCrate; });
        benchmark::DoNotOptimize(count);
        benchmark::DoNotOptimize(layer.Bounds());
        ++i;
    }
}
BENCHMARK(BM_BoundsAfterChangeAndForEach);

// Arg 0: storage as filled. Arg 1: after ShrinkToFit.
void BM_CopyIntoSnapshot(benchmark::State& state) {
    GridLayer layer;
    FillBoard(layer);
    if (state.range(0) != 0) {
        GridCells tight = layer.Cells();
        tight.ShrinkToFit();
        layer.SetCells(tight);
    }
    GridCells snapshot;
    for (auto _ : state) {
        // The snapshot outlives the iteration, so after the first pass this assigns over a grid of
        // the same cells; BM_CopyConstruct builds and destroys a new copy each time instead.
        snapshot = layer.Cells();
        benchmark::DoNotOptimize(snapshot);
        layer.SetCells(snapshot);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyIntoSnapshot)->Arg(0)->Arg(1);

void BM_CopyConstruct(benchmark::State& state) {
    GridLayer layer;
    FillBoard(layer);
    for (auto _ : state) {
        GridCells copy = layer.Cells();
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_CopyConstruct);

void BM_CompareEqualSnapshots(benchmark::State& state) {
    GridLayer layer;
    FillBoard(layer);
    // Equal grids leave no difference at which a comparison could stop early.
    const GridCells snapshot = layer.Cells();
    for (auto _ : state) benchmark::DoNotOptimize(snapshot == layer.Cells());
}
BENCHMARK(BM_CompareEqualSnapshots);

}  // namespace
