#pragma once

// The engine types every rule of play talks in.
#include "engine/event/game_event.h"
#include "engine/grid/grid_layer.h"
#include "engine/grid/tile_asset.h"
#include "engine/grid/tile_transform.h"
#include "engine/math/color.h"
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/trackable.h"

namespace halfway {

using engine::CellPos;
using engine::Color;
using engine::Component;
using engine::GameEvent;
using engine::GridLayer;
using engine::Ref;
using engine::TileAsset;
using engine::TileRef;
using engine::TileTransform;
using engine::Vec2;
using engine::Vec3;

}  // namespace halfway
