/*
 * Plays a looping hint in which two hand sprites glide together and are replaced by a clasp. Start
 * works out the end points and creates the three sprites; Place then derives every position, scale
 * and opacity from the age alone, so no state carries over between loops. LateUpdate advances the
 * age, and once a hand has moved it lowers fade_ until the sprites can be destroyed. After that
 * gone_ turns every later update into a no-op.
 */
#include "presentation/goal_ghost.h"

#include <algorithm>
#include <cmath>

#include "board/level.h"
#include "common/game_colors.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "hands/hand_movement.h"

namespace halfway {
namespace {

Vec2 Centre(CellPos c) { return {static_cast<float>(c.x) + 0.5f, static_cast<float>(c.y) + 0.5f}; }

// The hand tile points up at rotation 0; turns are counter-clockwise.
float Facing(Vec2 d) {
    // The larger component decides and a tie counts as sideways: (3, 1) gives 270, which is right,
    // and (1, -3) gives 180, which is down.
    if (std::fabs(d.x) >= std::fabs(d.y)) return d.x > 0.0f ? 270.0f : 90.0f;
    return d.y > 0.0f ? 0.0f : 180.0f;
}

float Smooth(float t) {
    // Eases in and out with no speed at either end: 0.25 gives about 0.16 and 0.5 gives 0.5. The
    // clamp lets callers pass values beyond 1.
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

void GoalGhost::Start() {
    const Level* l = level.Get();
    if (l == nullptr || !l->handLeft || !l->handRight) {
        gone_ = true;
        return;
    }
    leftFrom_ = Centre(leftStart);
    rightFrom_ = Centre(rightStart);
    meet_ = (leftFrom_ + rightFrom_) * 0.5f;
    engine::Scene& scene = GetScene();
    auto make = [&](const char* name, const char* image, Color tint, float angle) {
        engine::SceneObject& o = scene.CreateObject(name, &Owner());
        o.SetLocalRotation(engine::Quat::FromEuler({0.0f, 0.0f, angle}));
        auto& s = o.AddComponent<engine::SpriteRenderer>();
        s.image = image;
        s.color = tint;
        s.sortingOrder = sortingOrder;
        return &o;
    };
    const Vec2 way = rightFrom_ - leftFrom_;
    left_ = make("GoalGhostLeft", "tiles/hand", colors::kLeftHand, Facing(way));
    right_ = make("GoalGhostRight", "tiles/hand", colors::kRightHand, Facing(way * -1.0f));
    // The clasp tile has the coral hand coming from below.
    clasp_ = make("GoalGhostClasp", "tiles/clasp", Color::White(), Facing(way) + 0.0f);
    // Poses the sprites at once; at time 0 all three are fully transparent, so none flashes at the
    // parent's origin.
    Place(0.0f);
}

void GoalGhost::Place(float t) {
    const float loop = travelTime + claspTime + restTime;
    // With the default times a loop lasts 2.2 seconds, so an age of 2.5 is 0.3 seconds into the
    // second round.
    const float at = std::fmod(t, loop);
    const float go = Smooth(at / travelTime);
    const Vec2 way = rightFrom_ - leftFrom_;
    const float length = std::sqrt(way.x * way.x + way.y * way.y);
    // They stop half a cell short of the middle each: fingertips touching.
    const Vec2 unit = length > 0.0f ? way * (1.0f / length) : Vec2{1.0f, 0.0f};
    // For centres at x 0.5 and 4.5 the middle is 2.5, and the hands stop at 2.0 and 3.0.
    const Vec2 leftTo = meet_ - unit * 0.5f, rightTo = meet_ + unit * 0.5f;
    const bool clasped = at >= travelTime && at < travelTime + claspTime;
    // The hands fade in over the first quarter second, vanish during the clasp and show again at
    // their stopping points for the rest.
    const float handsAlpha = alpha * fade_ * (clasped ? 0.0f : std::min(1.0f, at / 0.25f));
    auto put = [&](engine::SceneObject* o, Vec2 p, float a, float scale) {
        if (o == nullptr) return;
        o->SetLocalPosition({p.x, p.y, 0.0f});
        o->SetLocalScale({scale, scale, 1.0f});
        o->GetComponent<engine::SpriteRenderer>()->color.a = a;
    };
    put(left_.Get(), leftFrom_ + (leftTo - leftFrom_) * go, handsAlpha, 1.0f);
    put(right_.Get(), rightFrom_ + (rightTo - rightFrom_) * go, handsAlpha, 1.0f);
    const float c = clasped ? (at - travelTime) / claspTime : 0.0f;
    // The clasp grows from 0.9 to 1.15 in the first third of its time, while its opacity falls
    // slowly at first and then faster to 0.
    put(clasp_.Get(), meet_, clasped ? alpha * 1.4f * fade_ * (1.0f - c * c) : 0.0f, 0.9f + 0.25f * Smooth(c * 3.0f));
}

void GoalGhost::LateUpdate() {
    if (gone_) return;
    const Level* l = level.Get();
    // More than two steps in either hand counts as a move, and so does a lost level or hand.
    const bool moved = l == nullptr || !l->handLeft || !l->handRight || l->handLeft->posDirSteps.size() > 2 ||
                       l->handRight->posDirSteps.size() > 2;
    if (moved) fade_ = std::max(0.0f, fade_ - Time().DeltaTime() / 0.25f);
    age_ += Time().DeltaTime();
    Place(age_);
    if (fade_ <= 0.0f) {
        gone_ = true;
        for (auto* r : {&left_, &right_, &clasp_})
            if (engine::SceneObject* o = r->Get()) GetScene().Destroy(*o);
    }
}

}  // namespace halfway
