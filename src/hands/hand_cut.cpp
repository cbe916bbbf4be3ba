// A door closing on an arm: the cut-off hand stays as a block, the arm goes
// cell by cell, and a new hand grows at the base.
#include "board/game_context.h"
#include "board/sfx.h"
#include "buttons/button_listener.h"
#include "hands/hand_movement.h"
#include "undo/step_stack.h"

namespace halfway {
namespace {

void Play(GameContext& game, SFX sound) {
    if (game.soundEffects.PlaySFX.HasListeners()) game.soundEffects.PlaySFX.Raise(sound);
}

}  // namespace

void HandMovement::OnArmCut(CellPos atPos) {
    if (!IsThisHand(atPos)) return;  // the other hand's cut
    const TilePool& pool = *Game(*this).tilePool;
    GridLayer& hands = *level->handTilemap;
    StepStack* stack = stepStack.Get();

    Game(*this).levelController.controlsEnabled = false;
    if (stack) stack->canRestart = false;

    if (removingArm_) {
        // A second door on an arm already going: the running removal takes
        // this cell too; it only has to leave the hand layer now.
        hands.Clear(atPos);
        Play(Game(*this), SFX::armCut);
        return;
    }

    if (Level::Match(hands.GetTile(atPos), pool.hand)) hands.Clear(atPos);

    if (posDirSteps.size() == 2) {
        // Nothing to cut off: the level starts over.
        if (Game(*this).stepStack.ForceRestart.HasListeners()) Game(*this).stepStack.ForceRestart.Raise();
        // In a level's first step there is nothing to restart to yet. The
        // hand is gone under the door, as after a spawn onto a closed door;
        // its list must not go on naming a cell it no longer holds.
        if (posDirSteps.size() == 2 && !hands.HasTile(posDirSteps[1].position)) {
            posDirSteps.erase(posDirSteps.begin() + 1, posDirSteps.end());
        }
        Invoke(std::string(kDelayedActivate), 2.0f, [this] { DelayedActivateControlsAfterCut(); });
        return;
    }

    std::size_t k = 0;
    for (std::size_t i = 0; i < posDirSteps.size(); ++i) {
        if (posDirSteps[i].position == atPos) k = i;
    }
    GridLayer& elements = *level->elementTilemap;
    for (std::size_t i = k; i < posDirSteps.size(); ++i) {
        const CellPos cell = posDirSteps[i].position;
        if (!Level::Match(hands.GetTile(cell), {pool.hand, pool.handPressButton})) continue;
        const Vec3 angle = hands.GetOrientation(cell);
        hands.Clear(cell);
        elements.SetTile(cell, pool.pushableHand);
        elements.SetOrientation(cell, angle);
    }
    Play(Game(*this), SFX::armCut);
    RemoveArmSegments(atPos);
}

void HandMovement::RemoveArmSegments(CellPos fromPos) {
    int startingIndex = 0;
    for (std::size_t i = 0; i < posDirSteps.size(); ++i) {
        if (posDirSteps[i].position == fromPos) {
            level->handTilemap->Clear(fromPos);
            startingIndex = static_cast<int>(i);
        }
    }
    removingArm_ = true;
    if (StepStack* stack = stepStack.Get()) ++stack->armRemovalsRunning;
    StartRoutine("AnimateOutArmSegments", AnimateOutArmSegments(startingIndex));
}

void HandMovement::RemoveCell(std::size_t j) {
    GridLayer& hands = *level->handTilemap;
    const CellPos cell = posDirSteps[j].position;
    // A second cut already took this cell away.
    if (!hands.HasTile(cell)) return;
    hands.Clear(cell);
    if (Game(*this).globalParticleSpawner.SpawnAtPos.HasListeners()) {
        Game(*this).globalParticleSpawner.SpawnAtPos.Raise(CorrectPositionalOffset(GridLayer::CellToWorld(cell)));
    }
    Play(Game(*this), SFX::armDisappear);
}

engine::Routine HandMovement::AnimateOutArmSegments(int startingIndex) {
    bool waited = false;
    // posDirSteps keeps the whole old arm until the removal is over.
    const int count = static_cast<int>(posDirSteps.size());
    for (int j = startingIndex + 1; j <= count - 2; ++j) {
        co_await engine::WaitSeconds{0.2f};
        waited = true;
        RemoveCell(static_cast<std::size_t>(j));
    }
    for (int j = startingIndex - 1; j >= 1; --j) {
        co_await engine::WaitSeconds{0.2f};
        waited = true;
        RemoveCell(static_cast<std::size_t>(j));
    }

    posDirSteps.erase(posDirSteps.begin() + 1, posDirSteps.end());
    SpawnHand();
    if (!removingArm_) co_return;  // the spawn forced a restart, which settled everything
    removingArm_ = false;
    StepStack* stack = stepStack.Get();
    const bool last = stack == nullptr || --stack->armRemovalsRunning == 0;
    // With two arms going at once, the hands wait for the last removal (the
    // spawn has just switched both back on). A finished level stays finished.
    Game(*this).levelController.controlsEnabled = last && !Game(*this).levelController.levelOver;
    if (!last && stack) stack->canRestart = false;
    lengthRemaining = maxLength;
    UpdateLengthText();
    level->buttonListener->UpdateButtonStates();
    if (waited && stack) {
        // The cutting step was recorded with the arm still there.
        stack->RemoveLastSnapshot();
        stack->TakeSnapshot();
    }
    if (last && stack) stack->canRestart = true;
    Game(*this).levelController.hasCutArmThisAttempt = false;
}

void HandMovement::DelayedActivateControlsAfterCut() {
    StepStack* stack = stepStack.Get();
    // A removal started since then gives controls back itself when it ends;
    // after the hands have met, nothing does.
    if (stack && stack->armRemovalsRunning > 0) return;
    if (Game(*this).levelController.levelOver) return;
    Game(*this).levelController.controlsEnabled = true;
    if (stack) stack->canRestart = true;
}

void HandMovement::CancelArmRemoval() {
    if (!removingArm_) return;
    removingArm_ = false;
    StopRoutine("AnimateOutArmSegments");
    if (StepStack* stack = stepStack.Get(); stack && stack->armRemovalsRunning > 0) --stack->armRemovalsRunning;
}

}  // namespace halfway
