#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/color.h"

namespace engine {

// Interned tile name: equal names always get equal ids within a process, so
// the rules can compare tiles with one integer compare.
using TileNameId = std::uint32_t;

// The empty name is always id 0.
TileNameId InternTileName(std::string_view name);

// A kind of tile that can sit in a grid cell. Cells point at shared assets;
// the game derives its own kinds (buttons and the like) from this.
class TileAsset {
public:
    TileAsset() = default;
    explicit TileAsset(std::string name, std::string sprite = {}, Color tint = Color::White());
    TileAsset(const TileAsset&) = default;
    TileAsset(TileAsset&&) = default;
    TileAsset& operator=(const TileAsset&) = default;
    TileAsset& operator=(TileAsset&&) = default;
    virtual ~TileAsset();

    const std::string& Name() const { return name_; }
    TileNameId NameId() const { return nameId_; }
    // The name is private so its id can never go stale.
    void SetName(std::string name);

    // Drawing only; the rules never look at these.
    std::string sprite;
    Color tint = Color::White();

private:
    std::string name_;
    TileNameId nameId_ = 0;
};

// nullptr means no tile.
using TileRef = const TileAsset*;

// The rules tell tiles apart by name, never by which asset object they are.
// Two empty cells match; an empty cell never matches a tile.
inline bool SameName(TileRef a, TileRef b) {
    if (a == nullptr || b == nullptr) return a == b;
    return a->NameId() == b->NameId();
}

}  // namespace engine
