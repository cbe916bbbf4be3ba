#include "undo/step_stack.h"

#include "audio/sound_effects.h"
#include "board/level.h"
#include "board/tile_pool.h"
#include "buttons/button_listener.h"
#include "engine/input/input_action.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "flow/level_controller.h"
#include "flow/save_load_data.h"
#include "hands/hand_movement.h"
#include "input/generic_pause_menu_controller.h"
#include "input/player_actions.h"

namespace halfway {
namespace {

void Play(SFX sound) {
    if (SoundEffects::PlaySFX.HasListeners()) SoundEffects::PlaySFX.Raise(sound);
}

}  // namespace

StepStack::StepStack() = default;
StepStack::~StepStack() = default;

// ------------------------------------------------------------- recording

std::vector<TileData> StepStack::GetTileDataFromTilemap(const GridLayer& layer) {
    return LayerRecord::Record(layer.Cells())->ToTileData();
}

void StepStack::PutTileDataIntoTilemap(const std::vector<TileData>& tiles, GridLayer& layer) {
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
    if (!LevelController::controlsEnabled && !LevelController::forceReset) return;
    if (!resetting) Play(SFX::undo);

    BackTo(target);
    LevelController::hasUndoedThisGame = true;
    SaveLoadData::SaveState(999);
    if (LevelController::hasCutArmThisLevel && !CutHandExists()) LevelController::hasCutArmThisLevel = false;
}

void StepStack::GoBackOne() {
    if (snapshots.size() >= 3) GoBack(snapshots.size() - 2);
}

bool StepStack::CutHandExists() const {
    bool found = false;
    const TilePool& pool = *TilePool::i;
    level->elementTilemap->ForEachTile([&](CellPos, TileRef tile, const TileTransform&) {
        if (!found && Level::Match(tile, pool.pushableHand)) found = true;
    });
    return found;
}

void StepStack::GoBackToFirstSnapshot() {
    if (snapshots.size() < 3) return;
    if (!LevelController::controlsEnabled && !LevelController::forceReset) return;
    resetting = true;
    GoBack(1);
    // The list keeps its blocks for the next attempt: handing a long
    // attempt's memory back took milliseconds; it goes with the level.
    resetting = false;
    LevelController::controlsEnabled = true;
    LevelController::hasRestartedThisGame = true;
    SaveLoadData::SaveState(999);
    LevelController::hasCutArmThisAttempt = false;
}

void StepStack::ActuallyRestart() {
    if (!canRestart) return;
    GoBackToFirstSnapshot();
    Play(SFX::restart);
}

void StepStack::DoRestartLevel() {
    canRestart = true;
    LevelController::forceReset = true;
    ActuallyRestart();
    LevelController::forceReset = false;
}

void StepStack::GoBackOneSnapshot(const engine::InputCallbackContext&) {
    if (!GenericPauseMenuController::menuIsOpen) GoBackOne();
}

void StepStack::RestartLevel(const engine::InputCallbackContext&) {
    if (!GenericPauseMenuController::menuIsOpen) ActuallyRestart();
}

// ------------------------------------------------------------- lifecycle

void StepStack::OnEnable() {
    level = Owner().GetComponent<Level>();
    inputActions = std::make_unique<PlayerActions>(GetScene().Input());
    inputActions->Enable();
    inputActions->GameControl().UndoMove()->Performed.Subscribe<&StepStack::GoBackOneSnapshot>(this);
    inputActions->GameControl().RestartLevel()->Performed.Subscribe<&StepStack::RestartLevel>(this);
    ForceRestart.Subscribe<&StepStack::DoRestartLevel>(this);
}

void StepStack::OnDisable() {
    if (inputActions) {
        inputActions->Disable();
        inputActions->GameControl().UndoMove()->Performed.Unsubscribe<&StepStack::GoBackOneSnapshot>(this);
        inputActions->GameControl().RestartLevel()->Performed.Unsubscribe<&StepStack::RestartLevel>(this);
    }
    ForceRestart.Unsubscribe<&StepStack::DoRestartLevel>(this);
}

}  // namespace halfway
