#pragma once

#include <string>

#include "board/game_types.h"

namespace halfway {

enum class ButtonActionType { DoorToggle = 0, DoorHoldOpen = 1 };

// A tile asset that also says what its button does to the doors it drives.
class ButtonTile : public TileAsset {
public:
    ButtonTile(std::string name, ButtonActionType type) : TileAsset(std::move(name)), buttonActionType(type) {}

    ButtonActionType buttonActionType;
};

}  // namespace halfway
