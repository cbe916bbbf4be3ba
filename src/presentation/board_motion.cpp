/*
 * Turns one-cell changes of the hands and blocks into drawing offsets that shrink to zero. Each
 * LateUpdate ages the running slides, compares both hands with their cells of the frame before,
 * and stores the element tiles last, because SlideElements still needs the previous ones. Offsets
 * are kept in two maps under the cell a tile has arrived in, and the callbacks set by
 * DrawWithMotion read them for the renderers. Refused steps come in another way, through the sound
 * event, and put a nudge into the same hand map.
 */
#include "presentation/board_motion.h"

#include <algorithm>
#include <cmath>

#include "audio/sound_effects.h"
#include "board/game_context.h"
#include "board/level.h"
#include "board/tile_pool.h"
#include "common/pref_keys.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/grid_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "hands/hand_movement.h"

namespace halfway {
namespace {

constexpr float kPi = 3.14159265f;

bool IsStep(CellPos d) { return std::abs(d.x) + std::abs(d.y) == 1; }

Vec2 ToVec(CellPos d) { return {static_cast<float>(d.x), static_cast<float>(d.y)}; }

// Keeps the order of the steps, which Watch relies on: the base in front, the hand at the back.
std::vector<CellPos> Cells(const HandMovement& hand) {
    std::vector<CellPos> out;
    out.reserve(hand.posDirSteps.size());
    for (const auto& s : hand.posDirSteps) out.push_back(s.position);
    return out;
}

}  // namespace

// The presence of a key decides, whatever value is stored under it.
bool BoardMotion::ReducedMotion(const engine::Scene& scene) {
    const engine::PrefsStore& prefs = scene.Prefs();
    return prefs.HasKey(prefkeys::kParticlesDisabled) || prefs.HasKey(prefkeys::kBackgroundAnimDisabled);
}

// Takes the starting state as the frame before, so a step made ahead of the first LateUpdate
// already has something to be compared with.
void BoardMotion::Start() {
    if (Level* l = level.Get()) {
        if (HandMovement* h = l->handLeft.Get()) leftBefore_ = Cells(*h);
        if (HandMovement* h = l->handRight.Get()) rightBefore_ = Cells(*h);
    }
    Remember();
}

void BoardMotion::OnEnable() {
    playSFX_ = engine::Connect<&BoardMotion::OnPlaySFX>(Game(*this).soundEffects.PlaySFX, this);
}
void BoardMotion::OnDisable() { playSFX_ = {}; }

// Keeps a slide shorter than the pause between steps: a tick of 0.1 s gives 0.08 s, while a tick
// of 0.2 s gives the default 0.1 s.
float BoardMotion::TimeFor(const HandMovement& hand) const { return std::min(slideTime, 0.8f * hand.tickDuration); }

// The hand whose step was refused is the one polling with its pacing counter
// still at zero: the refusal sound is raised inside its attempt.
void BoardMotion::OnPlaySFX(SFX value) {
    if (value != SFX::handNotMove || reduced_) return;
    Level* l = level.Get();
    if (l == nullptr) return;
    for (HandMovement* h : {l->handLeft.Get(), l->handRight.Get()}) {
        if (h == nullptr || !h->movementHeldDown || h->moveTickCounter != 0.0f || h->posDirSteps.empty()) continue;
        const Vec2 d = h->currentHeldDirection;
        // Takes the place of a slide still running in that cell, since a cell holds one entry.
        hands_[h->currentHandPos] = {Vec2{d.x, d.y} * nudgeReach, 0.0f, nudgeTime, true};
    }
}

// A cell without an entry is drawn in place. A slide eases out by the cube of the time left:
// halfway, an offset of -1 is down to -0.125. A nudge follows half a sine wave, so it is at full
// reach halfway and back at zero at the end. The lower limit on the time avoids a division by
// zero.
Vec2 BoardMotion::OffsetOf(const Slides& slides, CellPos cell) {
    const auto it = slides.find(cell);
    if (it == slides.end()) return {};
    const Slide& s = it->second;
    const float t = std::clamp(s.age / std::max(s.time, 1e-4f), 0.0f, 1.0f);
    const float k = s.nudge ? std::sin(kPi * t) : (1.0f - t) * (1.0f - t) * (1.0f - t);
    return s.from * k;
}

Vec2 BoardMotion::HandOffset(CellPos cell) const { return OffsetOf(hands_, cell); }
Vec2 BoardMotion::ElementOffset(CellPos cell) const { return OffsetOf(elements_, cell); }

bool BoardMotion::Moving() const { return !hands_.empty() || !elements_.empty(); }

// Finished entries are removed, which is why Moving can go by whether the maps are empty.
void BoardMotion::Age(Slides& slides, float dt) {
    for (auto it = slides.begin(); it != slides.end();) {
        it->second.age += dt;
        if (it->second.age >= it->second.time)
            it = slides.erase(it);
        else
            ++it;
    }
}

// `into` is the cell the hand has just entered. Example: blocks in cells 3 and 4, and a hand
// stepping right into 3. Cell 4 now holds what 3 held, and cell 5 what 4 held, so both slide; cell
// 6 is empty and ends the row. The loop must end, since each round needs a remembered tile one
// cell further on.
void BoardMotion::SlideElements(CellPos into, CellPos step, float time) {
    const Level* l = level.Get();
    const TilePool* pool = Game(*this).tilePool.Get();
    if (l == nullptr || pool == nullptr || !l->elementTilemap) return;
    // A pushed row of blocks: every cell ahead of the hand whose block came
    // from the cell behind it.
    for (CellPos c = into + step;; c = c + step) {
        const TileRef now = l->elementTilemap->GetTile(c);
        const auto was = elementsBefore_.find(c - step);
        if (now == nullptr || Level::Match(now, pool->wall) || was == elementsBefore_.end() || was->second != now)
            break;
        elements_[c] = {ToVec(step) * -1.0f, Time().DeltaTime(), time, false};
    }
}

// Writes x and y outright, so the label's resting place is the hand object's origin; z is kept. At
// the end of the slide the offset is exactly zero.
void BoardMotion::PlaceLabel(HandMovement& hand, const Slide& label) {
    const float t = std::clamp(label.age / std::max(label.time, 1e-4f), 0.0f, 1.0f);
    const Vec2 at = label.from * ((1.0f - t) * (1.0f - t) * (1.0f - t));
    for (const auto& child : hand.Owner().Children()) {
        if (child->Name() != "LengthLabel") continue;  // its disc rides along
        const Vec3 p = child->LocalPosition();
        child->SetLocalPosition({at.x, at.y, p.z});
    }
}

// A new slide is drawn one frame along already, so the frame that reads the
// stick shows the hand on its way, not still where it was.
void BoardMotion::Watch(HandMovement& hand, std::vector<CellPos>& before, Slide& label) {
    // The change in length tells what happened: one cell more is a step forward, one less a step
    // back, and the same length with every cell moved alike is a push. Other changes, such as two
    // cells at once, are shown without a slide.
    const std::vector<CellPos> now = Cells(hand);
    const float time = TimeFor(hand);
    if (!reduced_ && !before.empty() && !now.empty()) {
        // Compares all but the last of the cells both arms have: with 4 now and 3 before, the
        // first two. Both lists are known to be non-empty here, so the subtraction cannot wrap
        // below zero.
        const bool samePrefix = std::equal(
            now.begin(), now.begin() + static_cast<long>(std::min(now.size(), before.size()) - 1), before.begin());
        if (now.size() == before.size()) {
            // The whole arm, base included, pushed one cell.
            const CellPos d = now.front() - before.front();
            // On an idle frame d is zero, which IsStep refuses, so an arm at rest starts nothing.
            const bool shifted = IsStep(d) && std::equal(now.begin(), now.end(), before.begin(),
                                                         [&](CellPos a, CellPos b) { return a - b == d; });
            if (shifted) {
                for (CellPos c : now) hands_[c] = {ToVec(d) * -1.0f, Time().DeltaTime(), time, false};
                label = {ToVec(d) * -1.0f, Time().DeltaTime(), time, false};
            }
        } else if (now.size() == before.size() + 1 && samePrefix) {
            // A step forward: the hand leaves the cell its arm now fills.
            const CellPos d = now.back() - before.back();
            if (IsStep(d)) {
                // The offset points back to where the hand was: after a step right, d is (1, 0)
                // and the picture starts one cell to the left.
                hands_[now.back()] = {ToVec(d) * -1.0f, Time().DeltaTime(), time, false};
                SlideElements(now.back(), d, time);
            }
        } else if (now.size() + 1 == before.size() && samePrefix) {
            const CellPos d = now.back() - before.back();
            // On a step back d points towards the base: from cell 5 to 4 it is -1, so the picture
            // starts at +1, over cell 5.
            if (IsStep(d)) hands_[now.back()] = {ToVec(d) * -1.0f, Time().DeltaTime(), time, false};
        }
    }
    // Updated with reduced motion too; otherwise switching motion back on would compare with an
    // outdated arm.
    before = now;
    // Tested before ageing, so the pass in which the age crosses the time still places the label,
    // at offset zero.
    if (label.age < label.time) {
        label.age += Time().DeltaTime();
        PlaceLabel(hand, label);
    }
}

void BoardMotion::Remember() {
    elementsBefore_.clear();
    const Level* l = level.Get();
    if (l == nullptr || !l->elementTilemap) return;
    l->elementTilemap->ForEachTile([&](CellPos p, TileRef t, const TileTransform&) { elementsBefore_[p] = t; });
}

void BoardMotion::LateUpdate() {
    reduced_ = ReducedMotion(GetScene());
    const float dt = Time().DeltaTime();
    // Ageing comes before Watch: slides started there already count this frame's time and would
    // otherwise count it twice.
    Age(hands_, dt);
    Age(elements_, dt);
    Level* l = level.Get();
    if (l == nullptr) return;
    if (HandMovement* h = l->handLeft.Get()) Watch(*h, leftBefore_, leftLabel_);
    if (HandMovement* h = l->handRight.Get()) Watch(*h, rightBefore_, rightLabel_);
    Remember();
}

void DrawWithMotion(Level& level, BoardMotion& motion) {
    auto hook = [](GridLayer* layer, Ref<BoardMotion> m, bool hands) {
        if (layer == nullptr) return;
        auto* renderer = layer->Owner().GetComponent<engine::GridRenderer>();
        if (renderer == nullptr) return;
        // The reference is looked up on each call, so the layers draw in place once the
        // BoardMotion is gone.
        renderer->cellOffset = [m, hands](CellPos p, TileRef) -> Vec2 {
            const BoardMotion* motion = m.Get();
            if (motion == nullptr) return {};
            return hands ? motion->HandOffset(p) : motion->ElementOffset(p);
        };
    };
    hook(level.handTilemap.Get(), &motion, true);
    hook(level.elementTilemap.Get(), &motion, false);
}

}  // namespace halfway
