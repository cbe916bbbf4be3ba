#pragma once

// Exact cell writes and reads of the undo log, shared by recording and restoring.
#include <cstring>

#include "undo/snapshot.h"

namespace halfway::undo_cells {

constexpr engine::Vec3 QuarterTurnAngle(std::uint32_t turn) { return {0.0f, 0.0f, 90.0f * static_cast<float>(turn)}; }

// Exactly the given content, an empty cell's transform included.
template <class Layer>
void PutCell(Layer& layer, CellPos p, TileRef tile, std::uint8_t turn, const TileTransform* other) {
    if (tile == nullptr) {
        layer.Clear(p);
    } else {
        layer.SetTile(p, tile);
    }
    if (turn == CellChange::kOtherTurn) {
        layer.SetTransform(p, *other);
    } else if (tile != nullptr || turn != 0) {
        layer.SetOrientation(p, QuarterTurnAngle(turn));
    }
}

// Copies cell `p` of `from` into `to`, exactly.
template <class Layer>
void CopyCell(Layer& to, CellPos p, const engine::GridCells& from) {
    const int turns = from.QuarterTurns(p);
    const TileTransform other = turns < 0 ? from.GetTransform(p) : TileTransform{};
    PutCell(to, p, from.GetTile(p), turns < 0 ? CellChange::kOtherTurn : static_cast<std::uint8_t>(turns), &other);
}

inline bool Before(CellPos a, CellPos b) { return a.x != b.x ? a.x < b.x : a.y < b.y; }

// The log packs records back to back, so they are copied out, never read in place.
inline CellChange ReadCell(const std::byte* at) {
    CellChange c;
    std::memcpy(&c, at, sizeof c);
    return c;
}

inline PositionDirection ReadStep(const std::byte* at) {
    PositionDirection s({}, {});
    std::memcpy(&s, at, sizeof s);
    return s;
}

}  // namespace halfway::undo_cells
