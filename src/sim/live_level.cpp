#include "sim/live_level.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "board/game_context.h"
#include "board/level.h"
#include "board/tile_pool.h"
#include "hands/hand_movement.h"
#include "input/player_actions.h"
#include "setup/level_prefab.h"
#include "setup/palette.h"
#include "undo/step_stack.h"

namespace halfway::sim {
namespace {

// A cut arm goes a cell every 0.2 s, a restart after a cut waits 2 s for
// controls; both arms may go, one after the other.
float SettleCapSeconds(const LevelData& level) {
    const float longestCut = 2.0f + 0.2f * static_cast<float>(level.left.maxLength + level.right.maxLength + 4);
    return 2.0f * longestCut;
}

}  // namespace

MeetingWatch::MeetingWatch(LiveLevel& live)
    : heard_(engine::Connect<&MeetingWatch::OnMet>(live.Game().levelController.LevelComplete, this)) {}

LiveLevel::LiveLevel(const LevelData& data, const SolveOptions& options)
    : name_(data.name),
      backend_(std::make_unique<engine::HeadlessBackend>(options.frameTime)),
      settleCap_(std::max(1, static_cast<int>(std::ceil(SettleCapSeconds(data) / options.frameTime)))) {
    engine::Scene& scene = backend_->GetScene();
    scene.Build([&] {
        AssignPalette(scene.CreateObject("TilePool").AddComponent<TilePool>());
        level_ = &BuildLevel(scene, nullptr, data);
    });
    backend_->Step();  // both hands spawn and take the level's first snapshots
    stack_ = level_->Owner().GetComponent<StepStack>();
    // Boards are put back from the store; the list only has to restart.
    if (stack_ != nullptr) stack_->keepsSteps = false;
    // Nobody plays this copy or looks at it: steps come straight to MoveHand,
    // so no input is read in the frames a board takes to settle, and the
    // length labels, which the rules never read, are left as they are.
    for (HandMovement* hand : {level_->handLeft.Get(), level_->handRight.Get()}) {
        if (hand->inputActions) hand->inputActions->Disable();
        hand->lengthText = nullptr;
        hand->textPositioner = nullptr;
    }
    if (stack_ != nullptr && stack_->inputActions) stack_->inputActions->Disable();
}

LiveLevel::~LiveLevel() = default;

GameContext& LiveLevel::Game() { return GameContext::Of(GetScene()); }

HandMovement& LiveLevel::Hand(bool left) { return left ? *level_->handLeft : *level_->handRight; }

bool LiveLevel::Settled() {
    return Game().levelController.controlsEnabled && Hand(true).CutSettled() && Hand(false).CutSettled();
}

void LiveLevel::ReportUnsettled() {
    if (reportedUnsettled_) return;
    reportedUnsettled_ = true;
    std::fprintf(stderr,
                 "halfway: a board of level \"%s\" was still moving after %d frames; the rules never let it rest\n",
                 name_.c_str(), settleCap_);
}

void LiveLevel::StopMoving() {
    for (bool left : {true, false}) Hand(left).CancelArmRemoval();
    if (stack_ != nullptr) stack_->armRemovalsRunning = 0;
    for (engine::Component* c : GetScene().FindComponents<engine::Component>()) {
        c->StopAllRoutines();
        c->CancelAllInvokes();
    }
}

void LiveLevel::PrepareSnapshots(bool fromStart) {
    // The start met again after a restart counts as the start: the two
    // differ only in whether a restart works, and from either a restart
    // comes back to the start.
    if (stack_ != nullptr) stack_->TrimToStart(!fromStart);
}

}  // namespace halfway::sim
