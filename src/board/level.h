#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "board/game_types.h"

namespace halfway {

class ButtonListener;
class HandMovement;

// One level's board: three grid layers and the two hands that grow on them.
// It holds references only; every rule reads and writes the layers directly.
class Level : public Component {
public:
    static constexpr std::string_view kTypeName = "Level";

    std::string levelName;
    Ref<ButtonListener> buttonListener;  // found on the same object when created
    Ref<GridLayer> handTilemap;
    Ref<GridLayer> elementTilemap;
    Ref<GridLayer> buttonTilemap;
    Ref<HandMovement> handLeft;
    Ref<HandMovement> handRight;

    // Tiles are told apart by name only, never by identity.
    static bool Match(TileRef tileA, TileRef tileB);
    static bool Match(TileRef match, std::span<const TileRef> tiles);
    static bool Match(TileRef match, std::initializer_list<TileRef> tiles);
    static bool Match(std::string_view match, std::span<const TileRef> tiles);
    static bool Match(std::string_view match, std::initializer_list<TileRef> tiles);
    static bool Match(std::string_view match, TileRef tile);
    static bool Match(const GridLayer& layer, CellPos pos, TileRef tile);

protected:
    void Awake() override;
};

}  // namespace halfway
