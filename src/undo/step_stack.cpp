/*
 * Turns undo and restart requests into a jump back along the snapshot list, and keeps the level
 * controller's flags in step with the board that comes back. Key callbacks and the ForceRestart
 * event enter through small public methods; undo and restart both end in GoBack, which restores
 * the board through BackTo and then raises SaveCurrentLevel. Both need at least three entries,
 * because the first two are the fixed start of the level. Enabling subscribes the callbacks and
 * disabling unsubscribes the same ones, so the two lists must stay paired.
 */
#include "undo/step_stack.h"

#include "board/game_context.h"
#include "board/level.h"
#include "board/sfx.h"
#include "board/tile_pool.h"
#include "buttons/button_listener.h"
#include "engine/input/input_action.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "hands/hand_movement.h"
#include "input/player_actions.h"

namespace halfway {
namespace {

void Play(GameContext& game, SFX sound) {
    if (game.soundEffects.PlaySFX.HasListeners()) game.soundEffects.PlaySFX.Raise(sound);
}

}  // namespace

StepStack::StepStack() = default;
// Defined here, where PlayerActions is a complete type: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
StepStack::~StepStack() = default;

// ------------------------------------------------------------- recording

std::vector<TileData> StepStack::GetTileDataFromTilemap(const GridLayer& layer) {
    return LayerRecord::Record(layer.Cells())->ToTileData();
}

void StepStack::PutTileDataIntoTilemap(const std::vector<TileData>& tiles, GridLayer& layer) {
    // Clearing first leaves cells that the list does not name empty.
    layer.ClearAll();
    for (const TileData& t : tiles) {
        layer.SetTile(t.pos, t.tile);
        layer.SetTransform(t.pos, t.rotation);
    }
}

void StepStack::RemoveLastSnapshot() {
    if (snapshots.empty()) return;
    if (snapshots.size() > 2) {
        UnrecordNewest();
        return;
    }
    // From two entries the pop leaves one, keyframes_ is cut down to entry 0 and the newest board
    // is reread from it. From one entry both lists end empty and there is nothing to reread.
    snapshots.pop_back();
    keyframes_.erase(keyframes_.begin() + static_cast<std::ptrdiff_t>(snapshots.size()), keyframes_.end());
    if (!snapshots.empty()) NewestFromWholeBoard(snapshots.size() - 1);
}

void StepStack::ClearSnapshots() {
    snapshots.clear();
    log_.Clear();
    keyframes_.clear();
}

// ------------------------------------------------------ undo and restart

void StepStack::GoBack(std::size_t target) {
    if (snapshots.size() < 3) return;
    if (!Game(*this).levelController.controlsEnabled && !Game(*this).levelController.forceReset) return;
    if (!resetting) Play(Game(*this), SFX::undo);

    BackTo(target);
    Game(*this).levelController.hasUndoedThisGame = true;
    Game(*this).stepStack.SaveCurrentLevel.Raise();
    // Checked after BackTo, because the cut hand may have come onto the board in a step just
    // undone.
    if (Game(*this).levelController.hasCutArmThisLevel && !CutHandExists())
        Game(*this).levelController.hasCutArmThisLevel = false;
}

void StepStack::GoBackOne() {
    // With 5 entries the target is 3, the one before the newest; with 3 it is 1, the starting
    // state.
    if (snapshots.size() >= 3) GoBack(snapshots.size() - 2);
}

bool StepStack::CutHandExists() const {
    bool found = false;
    const TilePool& pool = *Game(*this).tilePool;
    level->elementTilemap->ForEachTile([&](CellPos, TileRef tile, const TileTransform&) {
        // The walk has no early exit, so the flag only spares further matching.
        if (!found && Level::Match(tile, pool.pushableHand)) found = true;
    });
    return found;
}

void StepStack::GoBackToFirstSnapshot() {
    if (snapshots.size() < 3) return;
    // GoBack makes the same checks, but its early return would not keep the flags below from being
    // set.
    if (!Game(*this).levelController.controlsEnabled && !Game(*this).levelController.forceReset) return;
    resetting = true;
    GoBack(1);
    // The list keeps its blocks for the next attempt: handing a long
    // attempt's memory back took milliseconds; it goes with the level.
    resetting = false;
    Game(*this).levelController.controlsEnabled = true;
    Game(*this).levelController.hasRestartedThisGame = true;
    // GoBack raised this once already, before hasRestartedThisGame was set.
    Game(*this).stepStack.SaveCurrentLevel.Raise();
    Game(*this).levelController.hasCutArmThisAttempt = false;
}

void StepStack::ActuallyRestart() {
    if (!canRestart) return;
    GoBackToFirstSnapshot();
    Play(Game(*this), SFX::restart);
}

void StepStack::DoRestartLevel() {
    canRestart = true;
    // Lets the restart through while controls are off. It is cleared straight afterwards so that
    // later undos obey controlsEnabled again.
    Game(*this).levelController.forceReset = true;
    ActuallyRestart();
    Game(*this).levelController.forceReset = false;
}

void StepStack::GoBackOneSnapshot(const engine::InputCallbackContext&) {
    if (!Game(*this).genericPauseMenuController.menuIsOpen) GoBackOne();
}

void StepStack::RestartLevel(const engine::InputCallbackContext&) {
    if (!Game(*this).genericPauseMenuController.menuIsOpen) ActuallyRestart();
}

// ------------------------------------------------------------- lifecycle

void StepStack::OnEnable() {
    level = Owner().GetComponent<Level>();
    inputActions = std::make_unique<PlayerActions>(GetScene());
    inputActions->Enable();
    inputActions->GameControl().UndoMove()->Performed.Subscribe<&StepStack::GoBackOneSnapshot>(this);
    inputActions->GameControl().RestartLevel()->Performed.Subscribe<&StepStack::RestartLevel>(this);
    Game(*this).stepStack.ForceRestart.Subscribe<&StepStack::DoRestartLevel>(this);
}

void StepStack::OnDisable() {
    // Null when the component was never enabled.
    if (inputActions) {
        inputActions->Disable();
        inputActions->GameControl().UndoMove()->Performed.Unsubscribe<&StepStack::GoBackOneSnapshot>(this);
        inputActions->GameControl().RestartLevel()->Performed.Unsubscribe<&StepStack::RestartLevel>(this);
    }
    Game(*this).stepStack.ForceRestart.Unsubscribe<&StepStack::DoRestartLevel>(this);
}

}  // namespace halfway
