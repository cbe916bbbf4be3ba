// A hand's start: its base, its first cell, and the length label.
#include <fmt/format.h>

#include "board/game_context.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/object_tweens.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_label.h"
#include "hands/hand_movement.h"
#include "hands/text_positioner.h"
#include "input/player_actions.h"
#include "undo/step_stack.h"

namespace halfway {

void HandMovement::Start() {
    // Set before InitHand, because that writes the length label, which uses this colour at zero.
    noLengthRemainingTextColor = Game(*this).levelController.noLengthRemainingColor;
    InitHand();
    if (StepStack* stack = stepStack.Get()) stack->TakeSnapshot();
}

// The base must be spawned before the hand: each appends its own entry, and the rest of the code
// expects the base first and the hand last.
void HandMovement::InitHand() {
    posDirSteps.clear();
    ResetLength();
    SpawnBase();
    SpawnHand();
}

CellPos HandMovement::BaseCell() const { return GridLayer::WorldToCell(Owner().WorldPosition()); }

void HandMovement::SpawnBase() {
    const TilePool& pool = *Game(*this).tilePool;
    const CellPos base = BaseCell();
    const Vec2 start = StartVector();
    posDirSteps.emplace_back(base, start);

    TileRef tile = nullptr;
    // A sideways start fixes the base tile whichever hand this is; isLeftHand decides just for up
    // and down.
    switch (handStartDirection) {
        case HandDirection::Right:
            tile = pool.handBaseR;
            break;
        case HandDirection::Left:
            tile = pool.handBase;
            break;
        default:
            tile = isLeftHand ? pool.handBase : pool.handBaseR;
            break;
    }
    level->handTilemap->SetTile(base, tile);
    RotateTile(base, DirectionToEulerForBase(start));

    if (TextPositioner* label = textPositioner.Get()) {
        // Facing down mirrors the sides: a left hand's label sits left when it starts up and right
        // when it starts down. Sideways arms get it below.
        switch (handStartDirection) {
            case HandDirection::Up:
                isLeftHand ? label->LeftPos() : label->RightPos();
                break;
            case HandDirection::Down:
                isLeftHand ? label->RightPos() : label->LeftPos();
                break;
            default:
                label->BotPos();
                break;
        }
    }
}

// Drops a direction held from before the spawn, so that it does not carry over to the new hand.
void HandMovement::ClearHeldInput() {
    movementHeldDown = false;
    moveTickCounter = 0.0f;
    currentHeldDirection = {};
}

void HandMovement::SpawnHand() {
    const TilePool& pool = *Game(*this).tilePool;
    // The first cell costs no length: with maxLength 3 the hand starts with two entries and 3
    // still remaining.
    const CellPos cell = GetProjectedPosition(BaseCell(), StartVector());
    currentHandPos = cell;
    TileRef under = level->buttonTilemap->GetTile(cell);
    if (under != nullptr && Level::Match(under, pool.doorClosed)) {
        // The hand cannot come out: start the level over instead.
        if (Game(*this).stepStack.ForceRestart.HasListeners()) Game(*this).stepStack.ForceRestart.Raise();
        // Controls and restart are turned back on along this path too, so a blocked spawn does not
        // leave the player without them. The return comes before a hand entry is added.
        Game(*this).levelController.controlsEnabled = true;
        if (StepStack* stack = stepStack.Get()) stack->canRestart = true;
        ClearHeldInput();
        return;
    }
    posDirSteps.emplace_back(cell, StartVector());
    level->handTilemap->SetTile(cell, pool.hand);
    RotateTile(cell, DirectionToEuler(StartVector()));
    ClearHeldInput();
    Game(*this).levelController.controlsEnabled = true;
    if (StepStack* stack = stepStack.Get()) stack->canRestart = true;
}

void HandMovement::ResetLength() {
    lengthRemaining = maxLength;
    UpdateLengthText();
}

void HandMovement::UpdateLengthText() {
    engine::TextLabel* label = lengthText.Get();
    if (label == nullptr) return;
    engine::SceneObject& node = label->Owner();
    // Back to rest first, so punches never pile up on each other. A rewound
    // punch is never played again, so it goes rather than waiting paused.
    GetScene().Tweens().RewindByTarget(&node, true);
    GetScene().Tweens().KillByTarget(&node);
    engine::PunchLocalScale(node, {1, 1, 1}, 0.2f, 10, 1.0f);
    // The colour is a tag inside the text, not a label setting, so the next nonzero number
    // replaces it and shows in the label's usual colour.
    if (lengthRemaining != 0) {
        label->text = std::to_string(lengthRemaining);
    } else {
        label->text =
            fmt::format("<color=#{}>{}</color>", engine::ColorToHex(noLengthRemainingTextColor), lengthRemaining);
    }
}

void HandMovement::OnLevelComplete() {
    // Disables this hand's own actions; without inputActions there is nothing to do.
    if (inputActions) inputActions->Disable();
}

}  // namespace halfway
