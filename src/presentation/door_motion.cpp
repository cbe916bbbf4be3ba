/*
 * Watches the listed doors for tile changes and plays a short sprite effect over each one that
 * closes or opens. Start records the tiles, and LateUpdate compares the board with that record, so
 * a door already closed at the start does not fall. New effects go into effects_ as child objects;
 * the same LateUpdate ages and poses them, destroys the finished ones and then prunes the list.
 * Drop can also be called from outside, without any change on the board.
 */
#include "presentation/door_motion.h"

#include <algorithm>

#include "board/game_context.h"
#include "board/level.h"
#include "board/tile_pool.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace halfway {

void DoorMotion::Start() {
    shown_.clear();
    const Level* l = level.Get();
    // Pushes an entry even without a level or tilemap, so shown_ stays index for index with doors.
    for (CellPos d : doors) shown_.push_back(l && l->buttonTilemap ? l->buttonTilemap->GetTile(d) : nullptr);
}

engine::SpriteRenderer& DoorMotion::Sprite(CellPos cell, const char* name, bool drop, int order) {
    engine::SceneObject& object = GetScene().CreateObject(name, &Owner());
    object.SetLocalPosition({static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y) + 0.5f, 0.0f});
    auto& sprite = object.AddComponent<engine::SpriteRenderer>();
    sprite.image = "tiles/doorClosed";
    // A negative order stands for the component's own sortingOrder.
    sprite.sortingOrder = order < 0 ? sortingOrder : order;
    effects_.push_back({&object, cell, drop, 0.0f});
    return sprite;
}

void DoorMotion::Drop(CellPos cell, int order) {
    // One falling door per cell: a new drop replaces one still under way.
    for (Effect& e : effects_)
        if (e.cell == cell)
            if (engine::SceneObject* o = e.object.Get()) GetScene().Destroy(*o);
    // The match is by cell alone, so a lift running in this cell is cleared as well as a drop.
    effects_.erase(std::remove_if(effects_.begin(), effects_.end(), [&](const Effect& e) { return e.cell == cell; }),
                   effects_.end());
    Sprite(cell, "DoorDrop", true, order);
}

void DoorMotion::Lift(CellPos cell) { Sprite(cell, "DoorLift", false, -1); }

void DoorMotion::LateUpdate() {
    const Level* l = level.Get();
    const TilePool* pool = Game(*this).tilePool.Get();
    if (l && pool && l->buttonTilemap) {
        // doors is public and may change size after Start, so both bounds are needed to keep
        // either index in range.
        for (std::size_t i = 0; i < doors.size() && i < shown_.size(); ++i) {
            const TileRef now = l->buttonTilemap->GetTile(doors[i]);
            if (now == shown_[i]) continue;
            const bool wasClosed = shown_[i] && Level::Match(shown_[i], pool->doorClosed);
            const bool isClosed = now && Level::Match(now, pool->doorClosed);
            // A cell that held no tile counts as not closed, so a door appearing there drops too.
            // A lift is stricter: the new tile must be the open door, not just anything else.
            if (isClosed && !wasClosed) Drop(doors[i]);
            if (wasClosed && now && Level::Match(now, pool->doorOpen)) Lift(doors[i]);
            shown_[i] = now;
        }
    }
    const float dt = Time().DeltaTime();
    for (Effect& e : effects_) {
        engine::SceneObject* o = e.object.Get();
        if (o == nullptr) continue;
        e.age += dt;
        auto* sprite = o->GetComponent<engine::SpriteRenderer>();
        const Vec2 centre{static_cast<float>(e.cell.x) + 0.5f, static_cast<float>(e.cell.y) + 0.5f};
        if (e.drop) {
            // Falls with growing speed from a cell above, lands, then gives
            // way to the board's own door.
            const float t = std::min(e.age / dropTime, 1.0f);
            // Halfway through the fall t is 0.5, so the door is still 0.9 * 0.75 = 0.675 cells up;
            // it covers the rest in the second half.
            const float above = 0.9f * (1.0f - t * t);
            // For 0.06 seconds after landing the sprite is 0.92 high; lowering its centre by 0.04
            // keeps the bottom edge where it was.
            const float squash = e.age > dropTime && e.age < dropTime + 0.06f ? 0.92f : 1.0f;
            o->SetLocalPosition({centre.x, centre.y + above - (1.0f - squash) * 0.5f, 0.0f});
            o->SetLocalScale({1.04f, squash, 1.0f});
            // Negative until the hold is over, which the clamp turns into full opacity. With the
            // default times the fade runs from 0.24 to 0.39 seconds.
            const float fade = (e.age - dropTime - holdTime) / 0.15f;
            sprite->color.a = std::clamp(1.0f - fade, 0.0f, 1.0f) * std::min(1.0f, 0.4f + t);
            if (fade >= 1.0f) GetScene().Destroy(*o);
        } else {
            // The bars slide up into the top edge.
            const float t = std::min(e.age / liftTime, 1.0f);
            const float h = 1.0f - t;
            // Keeps the top edge fixed while the height shrinks: at h = 0.5 the centre sits 0.25
            // above the cell's centre.
            o->SetLocalPosition({centre.x, centre.y + 0.5f - h * 0.5f, 0.0f});
            o->SetLocalScale({1.0f, std::max(h, 0.001f), 1.0f});
            sprite->color.a = 1.0f - t * 0.5f;
            if (t >= 1.0f) GetScene().Destroy(*o);
        }
    }
    effects_.erase(std::remove_if(effects_.begin(), effects_.end(), [](const Effect& e) { return !e.object; }),
                   effects_.end());
}

}  // namespace halfway
