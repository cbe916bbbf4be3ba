#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/grid/tile_asset.h"
#include "engine/grid/tile_transform.h"
#include "engine/math/vec.h"
#include "engine/scene/component.h"

namespace engine {

// A box of cells; max is exclusive, and an empty box has min == max.
struct CellBounds {
    CellPos min;
    CellPos max;

    constexpr bool Empty() const { return min.x >= max.x || min.y >= max.y; }
    constexpr int Width() const { return max.x - min.x; }
    constexpr int Height() const { return max.y - min.y; }
    constexpr bool Contains(CellPos p) const {
        return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y && p.z == 0;
    }
    constexpr bool operator==(const CellBounds&) const = default;
};

// The contents of a grid layer as a plain value: cheap to copy for undo
// snapshots and solvers, and usable without a scene.
//
// Unit cells, origin at the world origin, z always 0. Storage is dense over a
// box that grows as cells are written, so reads are an index, not a hash. A
// cell keeps its transform when its tile is replaced, and even while empty;
// only clearing the cell resets it.
//
// Not safe to read from several threads at once: Bounds() refreshes a cache.
class GridCells {
public:
    TileRef GetTile(CellPos p) const {
        const Cell* c = Find(p);
        return c ? c->tile : nullptr;
    }
    bool HasTile(CellPos p) const { return GetTile(p) != nullptr; }

    // Keeps the cell's transform; a null tile clears the cell.
    void SetTile(CellPos p, TileRef tile);
    // Empties the cell and turns it back to identity.
    void Clear(CellPos p);
    void ClearAll();

    TileTransform GetTransform(CellPos p) const {
        const Cell* c = Find(p);
        return c ? transforms_[c->transform].matrix : TileTransform::Identity();
    }
    void SetTransform(CellPos p, const TileTransform& t);

    // Euler degrees, each in [0, 360); quarter turns read back exactly.
    Vec3 GetOrientation(CellPos p) const {
        const Cell* c = Find(p);
        return c ? transforms_[c->transform].euler : Vec3{};
    }
    void SetOrientation(CellPos p, Vec3 eulerDegrees);
    // The cell's turn about z in quarter turns (0 to 3), or -1 when its
    // transform is anything else.
    int QuarterTurns(CellPos p) const;

    // Goes up with every change, so a copy of the layer can be reused for
    // as long as the number has not moved.
    std::uint64_t Revision() const { return revision_; }

    static CellPos WorldToCell(Vec3 world);
    // Lower-left corner of the cell.
    static Vec3 CellToWorld(CellPos p) { return {static_cast<float>(p.x), static_cast<float>(p.y), 0.0f}; }
    static Vec3 CellCenter(CellPos p) { return {static_cast<float>(p.x) + 0.5f, static_cast<float>(p.y) + 0.5f, 0.0f}; }

    // Smallest box holding every cell with a tile.
    CellBounds Bounds() const;
    int OccupiedCount() const { return count_; }

    // Visits every cell with a tile, x-major: by x ascending, and within one x
    // by y ascending. The layer must not be changed from inside `f`.
    template <class F>
    void ForEachTile(F&& f) const;

    // Trims storage to what is in use; worth it before copying a board many
    // times. Contents are unchanged.
    void ShrinkToFit();

    // Same tile names and same transforms in every cell, however the storage
    // happens to be laid out. Tiles match by name, as in the rules.
    friend bool operator==(const GridCells& a, const GridCells& b);

    // The same tile object and the same transform at `p` in both, empty
    // cells with a transform included: what an exact undo has to put back.
    bool SameCell(CellPos p, const GridCells& other) const;
    // Appends every cell where the two differ as SameCell sees it, x-major.
    static void Differences(const GridCells& a, const GridCells& b, std::vector<CellPos>& out);

    // Heap memory the storage holds.
    std::size_t Bytes() const {
        return cells_.capacity() * sizeof(Cell) + transforms_.capacity() * sizeof(TransformEntry);
    }

private:
    struct Cell {
        TileRef tile = nullptr;
        // Index into transforms_; 0 is identity.
        std::uint32_t transform = 0;
    };
    static_assert(sizeof(Cell) <= 16);

    struct TransformEntry {
        TileTransform matrix;
        Vec3 euler;
    };

    // Slots 0..3 always hold the z quarter turns, in order.
    static constexpr std::uint32_t kQuarterTurns = 4;

    const Cell* Find(CellPos p) const {
        assert(p.z == 0 && "grid cells live at z = 0");
        const auto dx = static_cast<std::uint64_t>(static_cast<std::int64_t>(p.x) - originX_);
        const auto dy = static_cast<std::uint64_t>(static_cast<std::int64_t>(p.y) - originY_);
        if (dx >= static_cast<std::uint64_t>(width_) || dy >= static_cast<std::uint64_t>(height_) || p.z != 0) {
            return nullptr;
        }
        return &cells_[static_cast<std::size_t>(dx) * static_cast<std::size_t>(height_) + static_cast<std::size_t>(dy)];
    }
    Cell* Find(CellPos p) { return const_cast<Cell*>(static_cast<const GridCells*>(this)->Find(p)); }

    // Storage for `p`, growing the box if needed; null if it cannot hold `p`.
    Cell* Reach(CellPos p);
    void Added(CellPos p);
    void Removed(CellPos p);
    std::uint32_t TransformIndex(const TileTransform& t);
    void CompactTransforms();
    void Regrow(std::int64_t x0, std::int64_t y0, std::int64_t w, std::int64_t h);
    CellBounds ScanBounds() const;
    CellPos PosOf(std::size_t index) const {
        return {static_cast<int>(originX_ + static_cast<std::int64_t>(index) / height_),
                static_cast<int>(originY_ + static_cast<std::int64_t>(index) % height_)};
    }

    std::vector<Cell> cells_;  // column by column: index = (x - originX) * height + (y - originY)
    std::vector<TransformEntry> transforms_ = QuarterTurnTable();
    std::int32_t originX_ = 0;
    std::int32_t originY_ = 0;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    int count_ = 0;
    // Past this many distinct transforms, unused ones are dropped.
    std::uint32_t compactAt_ = 64;
    mutable CellBounds bounds_;
    mutable bool boundsDirty_ = false;
    std::uint64_t revision_ = 0;

protected:
    void SetRevision(std::uint64_t revision) { revision_ = revision; }

private:
    static std::vector<TransformEntry> QuarterTurnTable();
};

template <class F>
void GridCells::ForEachTile(F&& f) const {
    int remaining = count_;
    for (std::size_t i = 0; remaining > 0 && i < cells_.size(); ++i) {
        const Cell& c = cells_[i];
        if (c.tile == nullptr) continue;
        f(PosOf(i), c.tile, transforms_[c.transform].matrix);
        --remaining;
    }
}

// A grid layer on a scene object. Everything but the scene hookup lives in
// GridCells, which is what undo snapshots and the solver copy.
//
// It also notes which cells were written since the last ForgetTouched, so an
// undo list can record a step as the few cells it changed instead of diffing
// or copying the whole layer. Past kMaxTouched cells (or after ClearAll or
// SetCells) it only remembers that anything may have changed.
class GridLayer : public Component, private GridCells {
public:
    static constexpr std::size_t kMaxTouched = 512;

    GridLayer() = default;

    void SetTile(CellPos p, TileRef tile) {
        Touch(p);
        GridCells::SetTile(p, tile);
    }
    void Clear(CellPos p) {
        Touch(p);
        GridCells::Clear(p);
    }
    void ClearAll() {
        TouchAll();
        GridCells::ClearAll();
    }
    void SetTransform(CellPos p, const TileTransform& t) {
        Touch(p);
        GridCells::SetTransform(p, t);
    }
    void SetOrientation(CellPos p, Vec3 eulerDegrees) {
        Touch(p);
        GridCells::SetOrientation(p, eulerDegrees);
    }

    // Cells written since ForgetTouched, in write order, repeats included;
    // meaningless while TouchedAll().
    const std::vector<CellPos>& Touched() const { return touched_; }
    bool TouchedAll() const { return touchedAll_; }
    void Touch(CellPos p) {
        if (touchedAll_) return;
        if (touched_.size() >= kMaxTouched) {
            TouchAll();
            return;
        }
        touched_.push_back(p);
    }
    void TouchAll() {
        touchedAll_ = true;
        touched_.clear();
    }
    void ForgetTouched() {
        touched_.clear();
        touchedAll_ = false;
    }

    using GridCells::Bounds;
    using GridCells::CellCenter;
    using GridCells::CellToWorld;
    using GridCells::ForEachTile;
    using GridCells::GetOrientation;
    using GridCells::GetTile;
    using GridCells::GetTransform;
    using GridCells::HasTile;
    using GridCells::OccupiedCount;
    using GridCells::QuarterTurns;
    using GridCells::Revision;
    using GridCells::ShrinkToFit;
    using GridCells::WorldToCell;

    const GridCells& Cells() const { return *this; }
    void SetCells(const GridCells& cells) {
        TouchAll();
        const std::uint64_t revision = Revision();
        static_cast<GridCells&>(*this) = cells;
        SetRevision(revision + 1);
    }

private:
    std::vector<CellPos> touched_;
    bool touchedAll_ = true;  // nothing is known of the cells until someone forgets
};

}  // namespace engine
