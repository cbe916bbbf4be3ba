/*
 * Places the burst midway between the hands in each late update until the level completes, then
 * returns it home. Completion arrives through a connection held only while the component is
 * enabled.
 */
#include "presentation/meeting_burst.h"

#include "board/game_context.h"
#include "board/level.h"
#include "engine/scene/scene_object.h"
#include "hands/hand_movement.h"

namespace halfway {

void MeetingBurst::OnEnable() {
    levelComplete_ = engine::Connect<&MeetingBurst::OnLevelComplete>(Game(*this).levelController.LevelComplete, this);
}
void MeetingBurst::OnDisable() { levelComplete_ = {}; }
void MeetingBurst::OnDestroy() { GoHome(); }

// The flow has played the burst by now (it listens from before any level).
void MeetingBurst::OnLevelComplete() {
    // Set before the move, and nothing here clears it, so later updates cannot pull the burst away
    // again.
    met_ = true;
    GoHome();
}

void MeetingBurst::GoHome() {
    if (engine::SceneObject* b = burst.Get()) b->SetLocalPosition(home);
}

void MeetingBurst::LateUpdate() {
    const Level* l = level.Get();
    engine::SceneObject* b = burst.Get();
    if (met_ || l == nullptr || b == nullptr || !l->handLeft || !l->handRight) return;
    const CellPos a = l->handLeft->currentHandPos, c = l->handRight->currentHandPos;
    // The 1 adds half a cell per hand: x cells 2 and 4 give (6 + 1) / 2 = 3.5.
    b->SetWorldPosition({(static_cast<float>(a.x + c.x) + 1.0f) * 0.5f, (static_cast<float>(a.y + c.y) + 1.0f) * 0.5f,
                         b->WorldPosition().z});
}

}  // namespace halfway
