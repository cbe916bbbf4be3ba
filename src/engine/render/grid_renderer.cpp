/*
 * Looks up the owner's GridLayer, giving null when there is no owner.
 */
#include "engine/render/grid_renderer.h"

#include "engine/scene/scene_object.h"

namespace engine {

const GridLayer* GridRenderer::Layer() const { return HasOwner() ? Owner().GetComponent<GridLayer>() : nullptr; }

}  // namespace engine
