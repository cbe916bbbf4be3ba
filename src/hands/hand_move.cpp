// The move step: one cell, with pushing, stepping back and meeting.
#include "board/game_context.h"
#include "board/sfx.h"
#include "buttons/button_listener.h"
#include "hands/hand_movement.h"
#include "speedrun/stat_sender.h"
#include "undo/step_stack.h"

namespace halfway {

// The last entry of posDirSteps is the hand and the one before it is the cell it came from, so a
// step onto that cell is a retreat. The size test must come first, because previousPosDir()
// indexes two from the end.
bool HandMovement::isMovingToPreviousSpace(Vec2 direction) const {
    if (posDirSteps.size() < 2) return false;
    return GetProjectedPosition(currentHandPos, direction) == previousPosDir().position;
}

// A tile in any of the three layers counts here, even one the hand may enter. MoveHand then goes
// by the tile's traits to refuse the step, push or carry on.
bool HandMovement::ProjectedPositionHasBlocker(CellPos posBeingMoved, Vec2 direction) const {
    return ProjectedPositionHasBlocker(posBeingMoved, direction, *level->handTilemap) ||
           ProjectedPositionHasBlocker(posBeingMoved, direction, *level->elementTilemap) ||
           ProjectedPositionHasBlocker(posBeingMoved, direction, *level->buttonTilemap);
}

bool HandMovement::ProjectedPositionHasBlocker(CellPos posBeingMoved, Vec2 direction, const GridLayer& layer) {
    return layer.HasTile(GetProjectedPosition(posBeingMoved, direction));
}

// Both hands draw on the same tile layer, so a tile there does not tell whose it is. Pushing uses
// this search to tell this hand's base and arm from the other's.
bool HandMovement::IsThisHand(CellPos pos) const {
    for (const PositionDirection& s : posDirSteps) {
        if (s.position == pos) return true;
    }
    return false;
}

bool HandMovement::isApproachingFromOppositeDirection(Vec2 dir, Vec2 buttonDir) {
    return (isLeft(dir) && isRight(buttonDir)) || (isRight(dir) && isLeft(buttonDir)) ||
           (isUp(dir) && isDown(buttonDir)) || (isDown(dir) && isUp(buttonDir));
}

// Each refusal returns false before this hand's tile or its posDirSteps changes. True means the
// step has been drawn, recorded and counted.
bool HandMovement::MoveHand(Vec2 moveDirection) {
    // A spawn that met a closed door left no hand to move.
    if (posDirSteps.size() < 2) return false;

    // Worked out before the length test, so that a hand with no length left can still retreat.
    // Only a step that would grow the arm is refused at zero.
    const bool back = isMovingToPreviousSpace(moveDirection);
    if (!back && lengthRemaining == 0) {
        UpdateLengthText();
        return false;
    }
    const TilePool& pool = *Game(*this).tilePool;
    TileRef toDraw = pool.hand;
    if (back && posDirSteps.size() == 2) return false;  // the previous cell is the base

    GridLayer& hands = *level->handTilemap;
    const GridLayer& elements = *level->elementTilemap;
    const GridLayer& buttons = *level->buttonTilemap;
    const CellPos target = GetProjectedPosition(currentHandPos, moveDirection);

    if (ProjectedPositionHasBlocker(currentHandPos, moveDirection)) {
        // Element over hand over button: the topmost thing decides.
        std::string_view name;
        if (TileRef b = buttons.GetTile(target)) name = b->Name();
        if (TileRef h = hands.GetTile(target)) name = h->Name();
        if (TileRef e = elements.GetTile(target)) name = e->Name();

        if (Level::Match(name, pool.With(TileTrait::Blocks))) return false;
        // This trait stops a growing step but lets the hand retreat over the tile, unlike Blocks,
        // which stops both.
        if (!back && Level::Match(name, pool.With(TileTrait::BlocksForward))) return false;
        if (Level::Match(name, pool.With(TileTrait::Pushed))) {
            // PushTile turns away anything on the hand layer unless pushingArm is set, so the flag
            // has to be raised before the call.
            if (Level::Match(name, pool.With(TileTrait::Base))) pushingArm = true;
            originator = true;
            if (!PushTile(target, moveDirection)) {
                pushingArm = false;
                return false;
            }
            if (Game(*this).soundEffects.PlaySFX.HasListeners()) Game(*this).soundEffects.PlaySFX.Raise(SFX::blockPush);
        }
        // Read again after the push, which may have emptied the target; the name found above could
        // be out of date.
        TileRef met = hands.GetTile(target);
        if (met != nullptr && Level::Match(met, pool.hand)) {
            const Vec3 facing = EulerToDirection(hands.GetOrientation(target));
            // The layer stores angles, so they are turned back into a direction to compare. Moving
            // right into a hand that faces left makes the clasp; moving right into one that faces
            // up refuses the step.
            if (!isApproachingFromOppositeDirection(moveDirection, facing.xy())) return false;
            toDraw = pool.clasp;
            if (Game(*this).soundEffects.PlaySFX.HasListeners())
                Game(*this).soundEffects.PlaySFX.Raise(SFX::endingClap);
            // Listeners run in the middle of the step: the clasp is not drawn yet, and the arm,
            // the snapshot and the move count still follow.
            if (Game(*this).levelController.LevelComplete.HasListeners())
                Game(*this).levelController.LevelComplete.Raise();
        }
    }

    hands.Clear(currentHandPos);
    // A retreating hand takes the direction it had on first entering the cell. After up, then
    // right, stepping back left leaves it facing up. This has to be read before RemoveArmSegment
    // changes the list.
    const Vec2 facing = back ? previousPosDir().direction : moveDirection;
    const Vec3 angle = DirectionToEuler(facing);
    currentHandPos = target;
    hands.SetTile(target, toDraw);
    RotateTile(target, angle);

    if (back) {
        RemoveArmSegment();
    } else {
        AddNewArmSegment(moveDirection);
    }

    // Buttons are updated once the hand and arm are in place, and the snapshot comes after that,
    // so it is taken of the finished step.
    if (ButtonListener* listener = level->buttonListener.Get()) listener->UpdateButtonStates();
    if (StepStack* stack = stepStack.Get()) stack->TakeSnapshot();
    StatSender::Instance(GetScene()).totalMoves += 1;
    return true;
}

// Matches the hand's tile to what lies under it. Off a button, just the pressed tile is turned
// back, so a clasp there keeps its look.
void HandMovement::OnCheckForButton() {
    const TilePool& pool = *Game(*this).tilePool;
    GridLayer& hands = *level->handTilemap;
    TileRef h = hands.GetTile(currentHandPos);
    TileRef b = level->buttonTilemap->GetTile(currentHandPos);
    if (h == nullptr) return;  // the hand is gone, as during a cut
    if (b == nullptr && Level::Match(h, pool.handPressButton)) {
        hands.SetTile(currentHandPos, pool.hand);
    } else if (b != nullptr && Level::Match(b, pool.With(TileTrait::Button))) {
        hands.SetTile(currentHandPos, pool.handPressButton);
    }
}

}  // namespace halfway
