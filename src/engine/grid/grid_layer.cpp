/*
 * Stores tiles and transforms for a rectangle of cells in one column-major vector that grows as
 * cells are written. A cell holds an index into a table of transforms, which starts with the z
 * quarter turns, index 0 being no turn. Writes get their cell through Reach, which may call
 * Regrow, and then Added or Removed updates the tile count and the cached bounds. Compacting
 * renumbers the table and the cells together, so an index must not be kept across it. Comparisons
 * read a cell outside the box as empty and unturned.
 */
#include "engine/grid/grid_layer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/log/log.h"
#include "engine/math/quat.h"

namespace engine {

namespace {

// Dense storage has to stop somewhere; this is far beyond any board (256 MB).
constexpr std::int64_t kMaxStoredCells = std::int64_t{1} << 24;
// The least padding on a side that grows, so that a small box does not reallocate for each new
// cell.
constexpr std::int64_t kMinGrowth = 4;
constexpr std::int64_t kLowest = std::numeric_limits<std::int32_t>::min();
// Exclusive, and one short of the int range so max + 1 of a box never overflows.
constexpr std::int64_t kHighest = std::numeric_limits<std::int32_t>::max();

// Rounds down, so -0.5 gives -1, and clamps what an int cannot hold, since casting such a float is
// undefined. As a float, kHighest rounds up to 2147483648, so whatever reaches the last cast is
// below that and fits.
int FloorToInt(float v) {
    if (std::isnan(v)) return 0;
    const float f = std::floor(v);
    if (f <= static_cast<float>(kLowest)) return static_cast<int>(kLowest);
    if (f >= static_cast<float>(kHighest)) return static_cast<int>(kHighest);
    return static_cast<int>(f);
}

// Index of a pure z quarter turn in the fixed table slots, or -1.
int QuarterTurnSlot(Vec3 degrees) {
    const auto slot = [](float z) {
        if (z == 0.0f) return 0;
        if (z == 90.0f) return 1;
        if (z == 180.0f) return 2;
        if (z == 270.0f) return 3;
        return -1;
    };
    // Play writes these exact values; skip the fmod for them.
    if (degrees.x == 0.0f && degrees.y == 0.0f) {
        if (const int s = slot(degrees.z); s >= 0) return s;
    }
    // A tilt about x or y that remains after wrapping rules out the fixed slots. The caller then
    // has to look the transform up by its matrix.
    if (WrapDegrees(degrees.x) != 0.0f || WrapDegrees(degrees.y) != 0.0f) return -1;
    return slot(WrapDegrees(degrees.z));
}

}  // namespace

// The order matters: entry i is a turn of i times 90 degrees, so SetOrientation can use a slot as
// an index and QuarterTurns can return an index as a count.
std::vector<GridCells::TransformEntry> GridCells::QuarterTurnTable() {
    std::vector<TransformEntry> table;
    table.reserve(kQuarterTurns);
    for (std::uint32_t i = 0; i < kQuarterTurns; ++i) {
        const TileTransform t = TileTransform::FromEulerDegrees({0.0f, 0.0f, 90.0f * static_cast<float>(i)});
        table.push_back({t, t.ToEulerDegrees()});
    }
    return table;
}

CellPos GridCells::WorldToCell(Vec3 world) { return {FloorToInt(world.x), FloorToInt(world.y), 0}; }

// Gives the cell to write to, growing the storage when needed. A null result means the write must
// be dropped. Growing replaces the vector, so cell pointers taken earlier no longer hold.
GridCells::Cell* GridCells::Reach(CellPos p) {
    if (Cell* c = Find(p)) return c;
    if (p.z != 0) return nullptr;

    // Worked out in 64 bits, since p.x + 1 can pass the int range.
    const std::int64_t px = p.x;
    const std::int64_t py = p.y;
    std::int64_t x0 = px;
    std::int64_t y0 = py;
    std::int64_t x1 = px + 1;
    std::int64_t y1 = py + 1;
    std::int64_t padX0 = 0;
    std::int64_t padX1 = 0;
    std::int64_t padY0 = 0;
    std::int64_t padY1 = 0;
    if (width_ > 0) {
        x0 = std::min<std::int64_t>(px, originX_);
        y0 = std::min<std::int64_t>(py, originY_);
        x1 = std::max<std::int64_t>(px + 1, std::int64_t{originX_} + width_);
        y1 = std::max<std::int64_t>(py + 1, std::int64_t{originY_} + height_);
        // Pad only the sides that grew, so filling a board cell by cell
        // reallocates a handful of times rather than once per row.
        const std::int64_t growX = std::max<std::int64_t>(kMinGrowth, width_ / 2);
        const std::int64_t growY = std::max<std::int64_t>(kMinGrowth, height_ / 2);
        // For a box of x 0 to 9, a write at x = 10 needs a width of 11; growX is 5, so the new
        // width is 16 and the left side stays put. The first write of all gets a single cell
        // without padding.
        if (px < originX_) padX0 = growX;
        if (px >= std::int64_t{originX_} + width_) padX1 = growX;
        if (py < originY_) padY0 = growY;
        if (py >= std::int64_t{originY_} + height_) padY1 = growY;
    }
    // Box ends are exclusive, so the highest int cannot be used as a coordinate.
    if (x1 > kHighest || y1 > kHighest) {
        Log::Error("Grid cell ({0}, {1}) is out of range; the write is ignored.", p.x, p.y);
        return nullptr;
    }
    // The limit is on area, so a long thin box may still pass where a square one of the same
    // length would not.
    if ((x1 - x0) * (y1 - y0) > kMaxStoredCells) {
        Log::Error("Grid cell ({0}, {1}) is too far from the rest of the layer; the write is ignored.", p.x, p.y);
        return nullptr;
    }
    std::int64_t px0 = std::max(kLowest, x0 - padX0);
    std::int64_t py0 = std::max(kLowest, y0 - padY0);
    std::int64_t px1 = std::min(kHighest, x1 + padX1);
    std::int64_t py1 = std::min(kHighest, y1 + padY1);
    // Padding is only a convenience: if it breaks the limit, the exact box, which has already
    // passed, is used instead.
    if ((px1 - px0) * (py1 - py0) > kMaxStoredCells) {
        px0 = x0;
        py0 = y0;
        px1 = x1;
        py1 = y1;
    }
    Regrow(px0, py0, px1 - px0, py1 - py0);
    return Find(p);
}

// Moves the storage to a new box, larger or smaller, by copying the overlap one column at a time.
// A cell sits at (x - x0) * h + (y - y0): in a box from (-1, -2) with height 5, cell (0, 0) is at
// 7.
void GridCells::Regrow(std::int64_t x0, std::int64_t y0, std::int64_t w, std::int64_t h) {
    std::vector<Cell> grown(static_cast<std::size_t>(w * h));
    // Every stored cell that is in use must fit in the new box.
    const std::int64_t keepX0 = std::max<std::int64_t>(x0, originX_);
    const std::int64_t keepX1 = std::min<std::int64_t>(x0 + w, std::int64_t{originX_} + width_);
    const std::int64_t keepY0 = std::max<std::int64_t>(y0, originY_);
    const std::int64_t keepY1 = std::min<std::int64_t>(y0 + h, std::int64_t{originY_} + height_);
    for (std::int64_t x = keepX0; x < keepX1 && keepY0 < keepY1; ++x) {
        const auto from = cells_.begin() + static_cast<std::ptrdiff_t>((x - originX_) * height_ + (keepY0 - originY_));
        const auto to = grown.begin() + static_cast<std::ptrdiff_t>((x - x0) * h + (keepY0 - y0));
        std::copy(from, from + static_cast<std::ptrdiff_t>(keepY1 - keepY0), to);
    }
    // Cells, origin and size must change together, as an index means nothing without the box it
    // was computed for.
    cells_ = std::move(grown);
    originX_ = static_cast<std::int32_t>(x0);
    originY_ = static_cast<std::int32_t>(y0);
    width_ = static_cast<std::int32_t>(w);
    height_ = static_cast<std::int32_t>(h);
}

// Call once a cell has gone from no tile to a tile; replacing a tile must not count again.
void GridCells::Added(CellPos p) {
    ++count_;
    // A dirty box is rescanned by the next Bounds call, which will find this tile too.
    if (boundsDirty_) return;
    // The first tile sets the box afresh instead of stretching the empty one: a tile at (3, 4)
    // gives min (3, 4) and max (4, 5).
    if (count_ == 1) {
        bounds_ = {{p.x, p.y}, {p.x + 1, p.y + 1}};
        return;
    }
    bounds_.min.x = std::min(bounds_.min.x, p.x);
    bounds_.min.y = std::min(bounds_.min.y, p.y);
    bounds_.max.x = std::max(bounds_.max.x, p.x + 1);
    bounds_.max.y = std::max(bounds_.max.y, p.y + 1);
}

// Call after a tile has gone, once per tile. The box is only marked here, so clearing a whole row
// costs one scan at the next Bounds, not one per cell.
void GridCells::Removed(CellPos p) {
    --count_;
    if (count_ == 0) {
        bounds_ = {};
        boundsDirty_ = false;
        return;
    }
    // Only losing a cell on the edge of the box can shrink it.
    if (p.x == bounds_.min.x || p.x == bounds_.max.x - 1 || p.y == bounds_.min.y || p.y == bounds_.max.y - 1) {
        boundsDirty_ = true;
    }
}

void GridCells::SetTile(CellPos p, TileRef tile) {
    // Goes up even if the write is then ignored or changes nothing, and twice for a null tile,
    // because Clear adds its own. A new revision therefore means a possible change, not a certain
    // one.
    ++revision_;
    if (tile == nullptr) {
        Clear(p);
        return;
    }
    Cell* c = Reach(p);
    if (c == nullptr) return;
    const bool added = c->tile == nullptr;
    // Only the tile is replaced; the cell keeps its transform, whereas Clear resets both.
    c->tile = tile;
    if (added) Added(p);
}

void GridCells::Clear(CellPos p) {
    ++revision_;
    Cell* c = Find(p);
    if (c == nullptr) return;
    // Must be read before the reset. A cell may hold a transform without a tile, and clearing that
    // leaves the count alone.
    const bool removed = c->tile != nullptr;
    *c = {};
    if (removed) Removed(p);
}

void GridCells::ClearAll() {
    ++revision_;
    // Keeps the storage: a cleared layer is usually refilled at once.
    std::fill(cells_.begin(), cells_.end(), Cell{});
    // Cutting the table back to the quarter turns has to come after the fill, when no cell refers
    // to a later entry.
    transforms_.resize(kQuarterTurns);
    count_ = 0;
    compactAt_ = 64;
    bounds_ = {};
    boundsDirty_ = false;
}

void GridCells::SetTransform(CellPos p, const TileTransform& t) {
    ++revision_;
    const std::uint32_t index = TransformIndex(t);
    // A cell without storage already reads as unturned, so index 0 does not grow the box. Another
    // transform does, even where there is no tile.
    Cell* c = index == 0 ? Find(p) : Reach(p);
    if (c != nullptr) c->transform = index;
}

void GridCells::SetOrientation(CellPos p, Vec3 eulerDegrees) {
    ++revision_;
    const int slot = QuarterTurnSlot(eulerDegrees);
    // A quarter turn skips both building a matrix and searching the table.
    const std::uint32_t index =
        slot >= 0 ? static_cast<std::uint32_t>(slot) : TransformIndex(TileTransform::FromEulerDegrees(eulerDegrees));
    Cell* c = index == 0 ? Find(p) : Reach(p);
    if (c != nullptr) c->transform = index;
}

int GridCells::QuarterTurns(CellPos p) const {
    const Cell* c = Find(p);
    if (c == nullptr) return 0;
    // Gives -1 for a transform that is not a quarter turn, while a cell without storage counts as
    // 0 turns.
    return c->transform < kQuarterTurns ? static_cast<int>(c->transform) : -1;
}

// Finds an equal matrix or appends one, which keeps the entries distinct. Store the result in a
// cell before the next call, since a compaction drops entries that no cell uses.
std::uint32_t GridCells::TransformIndex(const TileTransform& t) {
    for (std::uint32_t i = 0; i < transforms_.size(); ++i) {
        if (transforms_[i].matrix == t) return i;
    }
    // With compactAt_ at 64, 40 entries left after compacting raise it to 128. With 20 left it
    // stays, and 44 more fit before the next compaction.
    if (transforms_.size() >= compactAt_) {
        CompactTransforms();
        // Still full of live transforms: let the table grow rather than
        // compacting on every write.
        if (transforms_.size() >= compactAt_ / 2) compactAt_ *= 2;
    }
    transforms_.push_back({t, t.ToEulerDegrees()});
    return static_cast<std::uint32_t>(transforms_.size() - 1);
}

void GridCells::CompactTransforms() {
    // A tweened rotation writes a new transform every frame; without this the
    // table would only ever grow.
    std::vector<std::uint32_t> remap(transforms_.size(), 0);
    // The quarter turns stay even when unused, because their positions carry meaning. In this pass
    // remap only marks what is in use; below it holds the new indexes.
    for (std::uint32_t i = 0; i < kQuarterTurns; ++i) remap[i] = 1;
    for (const Cell& c : cells_) remap[c.transform] = 1;
    std::uint32_t next = 0;
    for (std::uint32_t i = 0; i < transforms_.size(); ++i) {
        if (remap[i] == 0) continue;
        transforms_[next] = transforms_[i];
        // `next` does not run ahead of i, so moving entries down overwrites none still to be read.
        // If entry 10 of 12 is the only unused one, 11 becomes 10.
        remap[i] = next++;
    }
    transforms_.resize(next);
    for (Cell& c : cells_) c.transform = remap[c.transform];
}

void GridCells::ShrinkToFit() {
    CompactTransforms();
    // The box starts inside out, so the first cell in use sets all four sides, and an untouched
    // box shows that there was none.
    std::int64_t x0 = kHighest;
    std::int64_t y0 = kHighest;
    std::int64_t x1 = kLowest;
    std::int64_t y1 = kLowest;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const Cell& c = cells_[i];
        // A turned cell without a tile is kept, so the storage can stay larger than Bounds, which
        // looks at tiles only.
        if (c.tile == nullptr && c.transform == 0) continue;
        const CellPos p = PosOf(i);
        x0 = std::min<std::int64_t>(x0, p.x);
        y0 = std::min<std::int64_t>(y0, p.y);
        x1 = std::max<std::int64_t>(x1, std::int64_t{p.x} + 1);
        y1 = std::max<std::int64_t>(y1, std::int64_t{p.y} + 1);
    }
    if (x0 >= x1) {
        cells_ = {};
        originX_ = originY_ = width_ = height_ = 0;
        return;
    }
    if (x0 != originX_ || y0 != originY_ || x1 - x0 != width_ || y1 - y0 != height_) Regrow(x0, y0, x1 - x0, y1 - y0);
    cells_.shrink_to_fit();
}

CellBounds GridCells::ScanBounds() const {
    CellBounds b;
    bool first = true;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        if (cells_[i].tile == nullptr) continue;
        const CellPos p = PosOf(i);
        if (first) {
            // The first tile found has the lowest x, so min.x is final here.
            b = {{p.x, p.y}, {p.x + 1, p.y + 1}};
            first = false;
            continue;
        }
        // Column-major, so x only ever rises.
        b.max.x = p.x + 1;
        b.min.y = std::min(b.min.y, p.y);
        b.max.y = std::max(b.max.y, p.y + 1);
    }
    return b;
}

// Although const, this may rewrite the cached box, so two threads must not call it on one layer
// without a lock.
CellBounds GridCells::Bounds() const {
    if (boundsDirty_) {
        bounds_ = ScanBounds();
        boundsDirty_ = false;
    }
    return bounds_;
}

// Compares tiles by pointer, unlike operator==, which also accepts equal names. Later table
// entries depend on the order of writes, so those are compared by matrix.
bool GridCells::SameCell(CellPos p, const GridCells& other) const {
    const Cell* l = Find(p);
    const Cell* r = other.Find(p);
    const TileRef lt = l ? l->tile : nullptr;
    const TileRef rt = r ? r->tile : nullptr;
    if (lt != rt) return false;
    const std::uint32_t li = l ? l->transform : 0;
    const std::uint32_t ri = r ? r->transform : 0;
    // Slots below kQuarterTurns hold the same turns in every table.
    if (li < kQuarterTurns && ri < kQuarterTurns) return li == ri;
    return transforms_[li].matrix == other.transforms_[ri].matrix;
}

// Appends to `out` without clearing it. With equal boxes the cells pair up by index; otherwise the
// union of both boxes is walked.
void GridCells::Differences(const GridCells& a, const GridCells& b, std::vector<CellPos>& out) {
    if (a.originX_ == b.originX_ && a.originY_ == b.originY_ && a.width_ == b.width_ && a.height_ == b.height_) {
        for (std::size_t i = 0; i < a.cells_.size(); ++i) {
            const Cell& l = a.cells_[i];
            const Cell& r = b.cells_[i];
            // An equal index past the quarter turns may stand for different matrices in the two
            // tables, so such cells go on to SameCell.
            if (l.tile == r.tile && l.transform == r.transform && l.transform < kQuarterTurns) continue;
            const CellPos p = a.PosOf(i);
            if (!a.SameCell(p, b)) out.push_back(p);
        }
        return;
    }
    std::int64_t x0 = kHighest;
    std::int64_t y0 = kHighest;
    std::int64_t x1 = kLowest;
    std::int64_t y1 = kLowest;
    for (const GridCells* g : {&a, &b}) {
        // An empty box has an origin but no cells, and would stretch the union for nothing.
        if (g->width_ == 0 || g->height_ == 0) continue;
        x0 = std::min<std::int64_t>(x0, g->originX_);
        y0 = std::min<std::int64_t>(y0, g->originY_);
        x1 = std::max<std::int64_t>(x1, std::int64_t{g->originX_} + g->width_);
        y1 = std::max<std::int64_t>(y1, std::int64_t{g->originY_} + g->height_);
    }
    for (std::int64_t x = x0; x < x1; ++x) {
        for (std::int64_t y = y0; y < y1; ++y) {
            const CellPos p{static_cast<int>(x), static_cast<int>(y)};
            if (!a.SameCell(p, b)) out.push_back(p);
        }
    }
}

bool operator==(const GridCells& a, const GridCells& b) {
    // Counts tiles only, so equal counts prove nothing and the cells must still be compared.
    if (a.count_ != b.count_) return false;
    const bool sameTable = a.transforms_.size() == b.transforms_.size() &&
                           std::equal(a.transforms_.begin(), a.transforms_.end(), b.transforms_.begin(),
                                      [](const GridCells::TransformEntry& l, const GridCells::TransformEntry& r) {
                                          return l.matrix == r.matrix;
                                      });
    const auto sameCell = [&](const GridCells::Cell& l, const GridCells::Cell& r) {
        if (l.tile != r.tile && !SameName(l.tile, r.tile)) return false;
        // Table entries are distinct, so within one table index equality is
        // matrix equality.
        if (sameTable) return l.transform == r.transform;
        return a.transforms_[l.transform].matrix == b.transforms_[r.transform].matrix;
    };
    // Without equal tables even matching boxes take the slower walk below, which gives the same
    // answer.
    if (sameTable && a.originX_ == b.originX_ && a.originY_ == b.originY_ && a.width_ == b.width_ &&
        a.height_ == b.height_) {
        return std::equal(a.cells_.begin(), a.cells_.end(), b.cells_.begin(), sameCell);
    }
    // Different layouts: walk the union of both boxes, treating anything
    // outside a box as an empty identity cell.
    const auto box = [](const GridCells& g, std::int64_t& x0, std::int64_t& y0, std::int64_t& x1, std::int64_t& y1) {
        if (g.width_ == 0 || g.height_ == 0) return;
        x0 = std::min<std::int64_t>(x0, g.originX_);
        y0 = std::min<std::int64_t>(y0, g.originY_);
        x1 = std::max<std::int64_t>(x1, std::int64_t{g.originX_} + g.width_);
        y1 = std::max<std::int64_t>(y1, std::int64_t{g.originY_} + g.height_);
    };
    // If both boxes are empty these limits stay crossed, the loops do not run and the layers are
    // equal.
    std::int64_t x0 = kHighest;
    std::int64_t y0 = kHighest;
    std::int64_t x1 = kLowest;
    std::int64_t y1 = kLowest;
    box(a, x0, y0, x1, y1);
    box(b, x0, y0, x1, y1);
    const GridCells::Cell empty;
    for (std::int64_t x = x0; x < x1; ++x) {
        for (std::int64_t y = y0; y < y1; ++y) {
            const CellPos p{static_cast<int>(x), static_cast<int>(y)};
            const GridCells::Cell* l = a.Find(p);
            const GridCells::Cell* r = b.Find(p);
            if (!sameCell(l ? *l : empty, r ? *r : empty)) return false;
        }
    }
    return true;
}

}  // namespace engine
