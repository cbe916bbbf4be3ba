/*
 * One-shot setup components that move, hide or deactivate their own object as it awakes.
 */
#include "presentation/on_awake.h"

#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"

namespace halfway {

void MoveOnAwake::Awake() { Owner().SetWorldPosition(moveTo); }

// Either component may be absent; both are switched off when both exist.
void HideSpriteOnAwake::Awake() {
    if (auto* sprite = Owner().GetComponent<engine::SpriteRenderer>()) sprite->SetEnabled(false);
    if (auto* image = Owner().GetComponent<engine::Image>()) image->SetEnabled(false);
}

void DisableOnAwake::Awake() { Owner().SetActive(false); }

}  // namespace halfway
