/*
 * Plays single moves on one live level and reports what each led to. The calls follow a fixed
 * order: the start settles, Begin writes it down, and then each try is a PutBack, a Try, a settle
 * if the move was taken without a meeting, and an Outcome. restoredAt_ ties them together: it
 * names the board the level still holds, and a taken move clears it so that the next PutBack
 * restores in full.
 */
#include "sim/board_expander.h"

#include <array>

#include "board/game_context.h"
#include "flow/level_controller.h"
#include "hands/hand_movement.h"

namespace halfway::sim {
namespace {

constexpr std::array<Vec2, 4> kMoves{Vec2{0, 1}, Vec2{0, -1}, Vec2{-1, 0}, Vec2{1, 0}};

}  // namespace

BoardExpander::BoardExpander(const LevelData& level, const SolveOptions& options)
    : live_(level, options), prepare_(options.prepare) {}

BoardExpander::Settling BoardExpander::SettleFrame(bool mayRun, int& frames) {
    if (live_.Settled()) {
        frames = settling_;
        settling_ = 0;
        return Settling::Done;
    }
    // Tested before mayRun, so a board that has used up its frames ends as Done even on a call
    // that may run none.
    if (settling_ == live_.SettleCap()) {
        live_.ReportUnsettled();
        live_.StopMoving();
        settling_ = 0;
        frames = -1;
        return Settling::Done;
    }
    if (!mayRun) return Settling::Paused;
    live_.Frame();
    ++settling_;
    ++framesRun_;
    return Settling::Ran;
}

int BoardExpander::Settle() {
    int frames = 0;
    while (SettleFrame(true, frames) != Settling::Done) {
    }
    return frames;
}

bool BoardExpander::Begin(std::vector<std::uint8_t>& start, std::vector<std::uint8_t>& root) {
    live_.PrepareSnapshots(true);  // keeps the start's two for good
    board_.emplace(live_.Board());
    const bool startStorable = board_->Encode(start);
    // The result speaks for the root alone; a start that cannot be encoded just leaves `start`
    // empty, which equals no encoded board.
    if (!startStorable) start.clear();
    if (prepare_) {
        prepare_(live_.Board());
        live_.Game().levelController.controlsEnabled = true;
    }
    restoredAt_ = kNothing;
    return board_->Encode(root);
}

void BoardExpander::PutBack(std::uint32_t at, std::span<const std::uint8_t> bytes, bool fromStart) {
    if (restoredAt_ == at && board_->StillRestored()) {
        // The last try was refused and changed nothing: the board and its
        // undo list are as restored, bar one move's scratch.
        for (bool left : {true, false}) {
            live_.Hand(left).pushingArm = false;
            live_.Hand(left).originator = false;
        }
        return;
    }
    board_->Restore(bytes);
    live_.PrepareSnapshots(fromStart);
    restoredAt_ = at;
}

bool BoardExpander::Try(std::uint8_t m) {
    live_.Game().levelController.controlsEnabled = true;
    // For m = 6, bit 2 picks the right hand and 6 & 3 = 2 picks {-1, 0}, a move to the left.
    const bool taken = live_.Hand((m & kRightHand) == 0).MoveHand(kMoves[m & 3]);
    if (taken) restoredAt_ = kNothing;
    return taken;
}

TryKind BoardExpander::Outcome(int frames, std::vector<std::uint8_t>& out) {
    if (watch_.met) {
        watch_.met = false;
        // The meeting step's own button check may have set a cut going.
        if (!live_.Settled()) live_.StopMoving();
        return TryKind::Met;
    }
    if (frames < 0) return TryKind::Unsettled;
    return board_->Encode(out) ? TryKind::Board : TryKind::Unstorable;
}

}  // namespace halfway::sim
