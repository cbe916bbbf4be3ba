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

#include <unordered_set>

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
    return LayerRecord::Record(layer)->ToTileData();
}

void StepStack::PutTileDataIntoTilemap(const std::vector<TileData>& tiles, GridLayer& layer) {
    layer.ClearAll();
    for (const TileData& t : tiles) {
        layer.SetTile(t.pos, t.tile);
        layer.SetTransform(t.pos, t.rotation);
    }
}

std::shared_ptr<const LayerRecord> StepStack::RecordLayer(const GridLayer& layer,
                                                          std::shared_ptr<const LayerRecord> Snapshot::*slot) const {
    if (!snapshots.empty()) {
        const auto& previous = snapshots.back().*slot;
        if (previous->revision == layer.Revision()) return previous;
    }
    return LayerRecord::Record(layer);
}

HandData StepStack::RecordHand(const HandMovement& hand) const {
    return HandData(hand.currentHandPos, hand.Owner().WorldPosition(), hand.lengthRemaining,
                    CopyPosDirList(hand.posDirSteps));
}

void StepStack::TakeSnapshot() {
    Level& board = *level;
    auto hand = RecordLayer(*board.handTilemap, &Snapshot::handTilemapSnapshot);
    auto element = RecordLayer(*board.elementTilemap, &Snapshot::elementTilemapSnapshot);
    auto button = RecordLayer(*board.buttonTilemap, &Snapshot::buttonTilemapSnapshot);
    std::vector<std::uint8_t> pressed;
    if (board.buttonListener) {
        pressed.reserve(board.buttonListener->levelButtons.size());
        for (const LevelButton& b : board.buttonListener->levelButtons) pressed.push_back(b.isPressed ? 1 : 0);
    }
    snapshots.emplace_back(std::move(hand), std::move(element), std::move(button), std::move(pressed),
                           RecordHand(*board.handLeft), RecordHand(*board.handRight));
}

void StepStack::RemoveLastSnapshot() {
    if (!snapshots.empty()) snapshots.pop_back();
}

// ------------------------------------------------------ undo and restart

void StepStack::RestoreHand(HandMovement& hand, const HandData& data) const {
    hand.CancelArmRemoval();
    hand.Owner().SetWorldPosition(data.basePosition);
    hand.lengthRemaining = data.lengthRemaining;
    hand.currentHandPos = data.transform;
    hand.posDirSteps = CopyPosDirList(data.handPosDirList);
    hand.UpdateLengthText();
}

void StepStack::Restore(const Snapshot& target, bool everyLayer) {
    Level& board = *level;
    if (ButtonListener* listener = board.buttonListener.Get()) {
        auto& buttons = listener->levelButtons;
        for (std::size_t i = 0; i < buttons.size() && i < target.levelButtons.size(); ++i) {
            buttons[i].isPressed = target.levelButtons[i] != 0;
        }
    }
    // A layer that has not changed since the target was taken is already right.
    const std::pair<GridLayer*, const LayerRecord*> layers[] = {
        {board.handTilemap.Get(), target.handTilemapSnapshot.get()},
        {board.elementTilemap.Get(), target.elementTilemapSnapshot.get()},
        {board.buttonTilemap.Get(), target.buttonTilemapSnapshot.get()},
    };
    for (const auto& [layer, record] : layers) {
        if (everyLayer || layer->Revision() != record->revision) record->PutInto(*layer);
    }
    RestoreHand(*board.handLeft, target.leftHandData);
    RestoreHand(*board.handRight, target.rightHandData);
    armRemovalsRunning = 0;
    if (ButtonListener* listener = board.buttonListener.Get()) listener->UpdateButtonStates();
}

void StepStack::GoBackOne() {
    if (snapshots.size() < 3) return;
    if (!LevelController::controlsEnabled && !LevelController::forceReset) return;
    if (!resetting) Play(SFX::undo);

    snapshots.pop_back();
    Restore(snapshots.back(), false);
    LevelController::hasUndoedThisGame = true;
    SaveLoadData::SaveState(999);
    if (LevelController::hasCutArmThisLevel && !CutHandExists()) LevelController::hasCutArmThisLevel = false;
}

bool StepStack::CutHandExists() const {
    bool found = false;
    const TilePool& pool = *TilePool::i;
    level->elementTilemap->ForEachTile([&](CellPos, TileRef tile, const TileTransform&) {
        if (!found && Level::Match(tile, pool.pushableHand)) found = true;
    });
    return found;
}

std::size_t StepStack::Bytes() const {
    std::size_t bytes = sizeof(StepStack) + (snapshots.capacity() - snapshots.size()) * sizeof(Snapshot);
    std::unordered_set<const LayerRecord*> counted;
    for (const Snapshot& s : snapshots) {
        bytes += s.BytesWithoutLayers();
        for (const LayerRecord* r : {s.handTilemapSnapshot.get(), s.elementTilemapSnapshot.get(),
                                     s.buttonTilemapSnapshot.get()}) {
            if (counted.insert(r).second) bytes += r->Bytes();
        }
    }
    return bytes;
}

void StepStack::GoBackToFirstSnapshot() {
    if (snapshots.size() < 3) return;
    if (!LevelController::controlsEnabled && !LevelController::forceReset) return;
    resetting = true;
    snapshots.erase(snapshots.begin() + 3, snapshots.end());
    snapshots.shrink_to_fit();  // a long attempt's list is not needed again
    GoBackOne();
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
