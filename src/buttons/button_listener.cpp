/*
 * Compares what stands on each button with the button's stored isPressed flag and acts only when
 * the two differ. A press or release can swap the button's tile and then flip the doors it drives,
 * and a closing door deals with the hand and element tiles it lands on. The layers are read and
 * written in place, so a later button sees what an earlier one's doors did. Sounds, particles,
 * cuts and restarts leave as events on the game context.
 */
#include "buttons/button_listener.h"

#include "board/game_context.h"
#include "board/level.h"
#include "board/sfx.h"
#include "board/tile_pool.h"
#include "engine/scene/scene_object.h"
#include "hands/hand_movement.h"
#include "undo/step_stack.h"

namespace halfway {
namespace {

// Not a button tile: its doors are left alone.
constexpr auto kNoAction = static_cast<ButtonActionType>(-1);

void Play(GameContext& game, SFX sound) {
    if (game.soundEffects.PlaySFX.HasListeners()) game.soundEffects.PlaySFX.Raise(sound);
}

// The cast of a null or non-button tile gives null, so both end as kNoAction, which DoAction and
// DoReleaseAction turn away.
ButtonActionType ActionTypeOf(TileRef tile) {
    const auto* button = dynamic_cast<const ButtonTile*>(tile);
    return button ? button->buttonActionType : kNoAction;
}

}  // namespace

void ButtonListener::Awake() { level = Owner().GetComponent<Level>(); }

void ButtonListener::UpdateButtonStates() {
    const TilePool& pool = *Game(*this).tilePool;
    const GridLayer& buttons = *level->buttonTilemap;
    // Index loop: a cut or forced restart inside the check may run a nested one.
    for (std::size_t i = 0; i < levelButtons.size(); ++i) {
        const CellPos at = levelButtons[i].ButtonPosition;
        // Read once: this button's turn works with the tile it started with.
        TileRef t = buttons.GetTile(at);
        // Taken before the swap below, so the doors follow the tile that was there when the turn
        // began.
        const ButtonActionType type = ActionTypeOf(t);
        const bool pressed = SomethingThatCanPushButtonAtPos(at);

        if (!levelButtons[i].isPressed && pressed) {
            // Set before the doors act, so that a check nested inside them finds this press
            // already recorded and does not fire it again.
            levelButtons[i].isPressed = true;
            // buttonPressed is left out: a hold-open button already drawn pressed only updates its
            // flag. buttonTogglePressed is in, because each arrival flips: the first turns
            // buttonToggle into buttonTogglePressed, the second turns it back, and the doors flip
            // both times.
            if (t != nullptr && Level::Match(t, {pool.button, pool.buttonToggle, pool.buttonTogglePressed})) {
                ToggleButtonState(t, at);
                // A copy, because a nested restart may replace levelButtons while the doors are
                // being walked.
                const std::vector<CellPos> doors = levelButtons[i].ButtonActionPositions;
                for (CellPos door : doors) DoAction(door, type);
            }
        } else if (levelButtons[i].isPressed && !pressed) {
            levelButtons[i].isPressed = false;
            // Only a held button reacts to release. A toggle button just clears its flag, ready
            // for the next arrival, and keeps its tile and doors.
            if (t != nullptr && Level::Match(t, pool.buttonPressed)) {
                ToggleButtonState(t, at);
                const std::vector<CellPos> doors = levelButtons[i].ButtonActionPositions;
                for (CellPos door : doors) DoReleaseAction(door, type);
            }
        }
    }
    // Raised after every pass, even when no button changed.
    if (Game(*this).handMovement.CheckForButton.HasListeners()) Game(*this).handMovement.CheckForButton.Raise();
}

bool ButtonListener::SomethingThatCanPushButtonAtPos(CellPos pos) const {
    const TilePool& pool = *Game(*this).tilePool;
    TileRef e = level->elementTilemap->GetTile(pos);
    TileRef h = level->handTilemap->GetTile(pos);
    if (e == nullptr && h == nullptr) return false;
    const std::span<const TileRef> pressers = pool.With(TileTrait::PressesButton);
    // One presser on either layer is enough. armLine lacks the trait, so an arm lying across a
    // button does not hold it down.
    return Level::Match(e, pressers) || Level::Match(h, pressers);
}

// The sound comes before the tile test, and is the same for press and release.
void ButtonListener::ToggleButtonState(TileRef buttonTile, CellPos atPos) {
    const TilePool& pool = *Game(*this).tilePool;
    Play(Game(*this), SFX::buttomPress);
    // A button turns into its partner: free into pressed and back.
    if (!Level::Match(buttonTile, pool.With(TileTrait::Button))) return;
    if (TileRef partner = pool.Becomes(buttonTile)) level->buttonTilemap->SetTile(atPos, partner);
}

// Flips the door's present state instead of setting one, so a door that starts open closes on a
// press. Two buttons pressed on the same door cancel out.
void ButtonListener::DoAction(CellPos atPos, ButtonActionType actionType) {
    const TilePool& pool = *Game(*this).tilePool;
    const GridLayer& buttons = *level->buttonTilemap;
    if (!buttons.HasTile(atPos)) return;
    if (actionType != ButtonActionType::DoorToggle && actionType != ButtonActionType::DoorHoldOpen) return;
    // Both kinds toggle their doors on a press.
    if (Level::Match(buttons, atPos, pool.doorClosed)) {
        OpenDoor(atPos);
    } else if (Level::Match(buttons, atPos, pool.doorOpen)) {
        CloseDoor(atPos);
    }
}

// The second flip undoes the press: a door that went from closed to open closes again. Doors of
// toggle buttons stay as they are.
void ButtonListener::DoReleaseAction(CellPos atPos, ButtonActionType actionType) {
    const TilePool& pool = *Game(*this).tilePool;
    if (actionType != ButtonActionType::DoorHoldOpen) return;
    const GridLayer& buttons = *level->buttonTilemap;
    if (Level::Match(buttons, atPos, pool.doorOpen)) {
        CloseDoor(atPos);
    } else if (Level::Match(buttons, atPos, pool.doorClosed)) {
        OpenDoor(atPos);
    }
}

void ButtonListener::OpenDoor(CellPos atPos) {
    level->buttonTilemap->SetTile(atPos, Game(*this).tilePool->doorOpen);
    Play(Game(*this), SFX::doorOpen);
}

void ButtonListener::CloseDoor(CellPos atPos) {
    const TilePool& pool = *Game(*this).tilePool;
    Level& board = *level;
    // The door goes down first, so handlers raised below already find the cell closed.
    board.buttonTilemap->SetTile(atPos, pool.doorClosed);
    // Both read before any handler below can change the cell.
    TileRef e = board.elementTilemap->GetTile(atPos);
    TileRef h = board.handTilemap->GetTile(atPos);
    // Particles go to the door cell's corner, as its whole coordinates.
    const Vec3 corner{static_cast<float>(atPos.x), static_cast<float>(atPos.y), static_cast<float>(atPos.z)};

    if (h != nullptr) {
        Play(Game(*this), SFX::doorOpen);
        // This covers hand and armLine. handPressButton has neither this trait nor Base, so it
        // stays under the door as a bend does.
        if (Level::Match(h, pool.With(TileTrait::CutByDoor))) {
            if (Game(*this).handMovement.ArmCut.HasListeners()) Game(*this).handMovement.ArmCut.Raise(atPos);
            // Both flags are set once the ArmCut handlers have returned, and also when nothing
            // listens.
            Game(*this).levelController.hasCutArmThisLevel = true;
            Game(*this).levelController.hasCutArmThisAttempt = true;
        } else if (Level::Match(h, pool.With(TileTrait::Base))) {
            if (Game(*this).globalParticleSpawner.SpawnAtPos.HasListeners())
                Game(*this).globalParticleSpawner.SpawnAtPos.Raise(corner);
            Play(Game(*this), SFX::armDisappear);
            board.elementTilemap->Clear(atPos);
            if (Game(*this).stepStack.ForceRestart.HasListeners()) Game(*this).stepStack.ForceRestart.Raise();
        }
        // Any other hand tile (a bend among them) stays under the closed door.
    }
    if (e != nullptr) {
        // pushable and pushableHand are destroyed; an element without the trait stays, though the
        // door sound below plays for it too.
        if (Level::Match(e, pool.With(TileTrait::CrushedByDoor))) {
            if (Game(*this).globalParticleSpawner.SpawnAtPos.HasListeners())
                Game(*this).globalParticleSpawner.SpawnAtPos.Raise(corner);
            Play(Game(*this), SFX::armDisappear);
            board.elementTilemap->Clear(atPos);
        }
        Play(Game(*this), SFX::doorOpen);
    }
}

}  // namespace halfway
