/*
 * Freezes a copy of the board's grid layers, shows it above the live board with a message, then
 * fades it out and destroys it. A particle event starts this: its handler reads the tiles at the
 * event's position and, for a base under a closed door, calls Capture, which builds the copy below
 * this component's own object. LateUpdate then ages the copy until the fade is over. The tiles and
 * tints have to be read within the event, because the restart that follows changes them. picture_
 * is the shared state: while it refers to nothing, LateUpdate and SetAlpha do nothing.
 */
#include "presentation/base_trap_replay.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "board/game_context.h"
#include "board/level.h"
#include "board/tile_pool.h"
#include "common/game_colors.h"
#include "engine/render/grid_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "hands/hand_movement.h"
#include "presentation/door_motion.h"
#include "presentation/global_particle_spawner.h"

namespace halfway {

void BaseTrapReplay::OnEnable() {
    spawnAtPos_ = engine::Connect<&BaseTrapReplay::OnSpawnAtPos>(Game(*this).globalParticleSpawner.SpawnAtPos, this);
}
void BaseTrapReplay::OnDisable() { spawnAtPos_ = {}; }

// The burst is sent for a destroyed block too; only a base under the door,
// seen before the restart puts the board back, is the trap.
void BaseTrapReplay::OnSpawnAtPos(engine::Vec3 at) {
    const Level* l = level.Get();
    const TilePool* pool = Game(*this).tilePool.Get();
    if (l == nullptr || pool == nullptr || !l->handTilemap || !l->buttonTilemap) return;
    // Rounded down before the cast, since a cast alone cuts towards zero: x = -0.5 lies in cell
    // -1, but would come out as cell 0.
    const CellPos cell{static_cast<int>(std::floor(at.x)), static_cast<int>(std::floor(at.y)), 0};
    const TileRef hand = l->handTilemap->GetTile(cell);
    const bool base = hand && (Level::Match(hand, pool->handBase) || Level::Match(hand, pool->handBaseR));
    if (base && Level::Match(l->buttonTilemap->GetTile(cell), pool->doorClosed)) Capture(cell);
}

void BaseTrapReplay::Capture(CellPos base) {
    engine::Scene& scene = GetScene();
    // A second trap replaces the first picture, so two messages do not lie on top of each other.
    if (engine::SceneObject* old = picture_.Get()) scene.Destroy(*old);
    engine::SceneObject& picture = scene.CreateObject("BaseTrapPicture", &Owner());
    picture_ = &picture;
    // Every drawn layer of the level as it stands, colours included: the
    // hands' tints are worked out now, while their arms are still there.
    for (const auto& child : Owner().Children()) {
        // Copies are created below the picture, not below the owner, so the list being walked here
        // does not grow during the loop.
        if (child.get() == &picture) continue;
        const GridLayer* layer = child->GetComponent<GridLayer>();
        const engine::GridRenderer* live = child->GetComponent<engine::GridRenderer>();
        if (layer == nullptr || live == nullptr) continue;
        engine::SceneObject& copyObject = scene.CreateObject("Still" + child->Name(), &picture);
        GridLayer& copy = copyObject.AddComponent<GridLayer>();
        // Shared with the tint callback below, which outlives this call and keeps the map alive
        // with it.
        auto tints = std::make_shared<std::unordered_map<CellPos, Color>>();
        layer->ForEachTile([&](CellPos p, TileRef t, const TileTransform& transform) {
            copy.SetTile(p, t);
            copy.SetTransform(p, transform);
            if (live->cellTint) (*tints)[p] = live->cellTint(p, t);
        });
        auto& renderer = copyObject.AddComponent<engine::GridRenderer>();
        // Whole-number division squeezes the live orders into the few places below the door at +7:
        // with a base of 60, a live order of 25 becomes 62. A live order of 70 or more would reach
        // the door or the message.
        renderer.sortingOrder = sortingOrder + live->sortingOrder / 10;
        renderer.overdraw = live->overdraw;
        renderer.cellTint = [tints](CellPos p, TileRef) {
            const auto it = tints->find(p);
            return it == tints->end() ? Color::White() : it->second;
        };
    }
    // The message over the board's top row (walls, on every shipped level),
    // on a dark band, so the door and the base below stay in sight.
    engine::SceneObject& note = scene.CreateObject("BaseTrapMessage", &picture);
    // A board 5 cells wide gets a band of 4.8; from 6.7 cells on the width stays at 6.5.
    const float width = std::min(static_cast<float>(board.Width()) - 0.2f, 6.5f);
    note.SetLocalPosition({(static_cast<float>(board.min.x) + static_cast<float>(board.max.x)) * 0.5f,
                           static_cast<float>(board.max.y) - 0.5f, 0.0f});
    auto& band = note.AddComponent<engine::SpriteRenderer>();
    band.image = "ui/panel";
    band.size = {width, 0.9f};
    band.color = colors::Hex(0x2B2D42, 0.94f);
    band.sliceBorder = 0.2f;
    band.sortingOrder = sortingOrder + 8;
    note.AddComponent<engine::RectTransform>().sizeDelta = {width, 0.9f};
    auto& text = note.AddComponent<engine::TextLabel>();
    text.text = message;
    text.fontSize = 0.4f;
    text.minPixelSize = 14.0f;
    text.color = colors::kText;
    text.alignment = engine::TextAlignment::MiddleCenter;
    text.sortingOrder = sortingOrder + 9;

    if (DoorMotion* d = doors.Get()) d->Drop(base, sortingOrder + 7);
    // The clock starts over, and the next LateUpdate takes fresh step counts to compare with.
    age_ = 0.0f;
    settled_ = false;
}

// Reaches direct children, which is where Capture puts both the layer copies and the note. The
// band keeps its own 0.94 as a factor, so at a = 0.5 it is drawn at 0.47.
void BaseTrapReplay::SetAlpha(float a) {
    engine::SceneObject* picture = picture_.Get();
    if (picture == nullptr) return;
    for (const auto& child : picture->Children()) {
        if (auto* r = child->GetComponent<engine::GridRenderer>()) r->color.a = a;
        if (auto* s = child->GetComponent<engine::SpriteRenderer>()) s->color.a = 0.94f * a;
        if (auto* t = child->GetComponent<engine::TextLabel>()) t->color.a = a;
    }
}

void BaseTrapReplay::LateUpdate() {
    engine::SceneObject* picture = picture_.Get();
    if (picture == nullptr) return;
    const Level* l = level.Get();
    const std::size_t left = l && l->handLeft ? l->handLeft->posDirSteps.size() : 0;
    const std::size_t right = l && l->handRight ? l->handRight->posDirSteps.size() : 0;
    // The first pass after a capture just notes the arm lengths. The restart changes them itself,
    // so counts taken in Capture would make it look like a move by the player.
    if (!settled_) {
        settled_ = true;
        leftSteps_ = left;
        rightSteps_ = right;
    } else if (left != leftSteps_ || right != rightSteps_) {
        // Skips what is left of the hold but still fades: an age of 0.4 jumps to 1.1. The max
        // keeps a fade already under way from being set back.
        age_ = std::max(age_, holdTime);  // the player has moved on
    }
    age_ += Time().DeltaTime();
    // Negative during the hold, which the clamp turns into full opacity. With the default times,
    // age 1.25 gives (1.25 - 1.1) / 0.3 = 0.5, so half opacity.
    const float fade = (age_ - holdTime) / fadeTime;
    SetAlpha(std::clamp(1.0f - fade, 0.0f, 1.0f));
    if (fade >= 1.0f) {
        GetScene().Destroy(*picture);
        picture_ = nullptr;
    }
}

}  // namespace halfway
