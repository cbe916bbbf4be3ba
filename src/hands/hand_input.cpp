// Reading the stick, snapping it to a direction and pacing held moves.
#include <cmath>

#include "board/game_context.h"
#include "board/sfx.h"
#include "engine/scene/scene.h"
#include "hands/hand_movement.h"
#include "input/player_actions.h"

namespace halfway {

HandMovement::HandMovement() = default;
HandMovement::~HandMovement() = default;

float HandMovement::deadZone() const { return Game(*this).genericPauseMenuController.deadzone; }

void HandMovement::Awake() { inputActions = std::make_unique<PlayerActions>(GetScene()); }

void HandMovement::OnEnable() {
    inputActions->Enable();
    GameContext& game = Game(*this);
    heard_ = {engine::Connect<&HandMovement::OnLevelComplete>(game.levelController.LevelComplete, this),
              engine::Connect<&HandMovement::OnPauseToggle>(game.levelController.PauseToggle, this),
              engine::Connect<&HandMovement::OnCheckForButton>(game.handMovement.CheckForButton, this),
              engine::Connect<&HandMovement::OnArmCut>(game.handMovement.ArmCut, this)};
}

void HandMovement::OnDisable() {
    inputActions->Disable();
    heard_ = {};
}

void HandMovement::OnPauseToggle(bool isPaused) {
    if (isPaused) {
        inputActions->Disable();
    } else if (!Game(*this).levelController.levelOver) {
        // After the meeting the hands stay deaf, menu or not.
        inputActions->Enable();
    }
}

Vec2 HandMovement::GetDirFromV2(Vec2 s) {
    if (s.SqrMagnitude() < engine::kVectorEqualitySqr) return {};
    const float absX = std::fabs(s.x);
    const float absY = std::fabs(s.y);
    const bool ax = absX >= 0.95f;
    const bool ay = absY >= 0.95f;
    bool horizontal;
    if (ax && !ay) {
        horizontal = true;
    } else if (ay && !ax) {
        horizontal = false;
    } else if (absX == absY) {
        return {};
    } else {
        horizontal = absX > absY;
    }
    // Halves go to the even neighbour, so a stick at exactly 0.5 is still rest.
    return horizontal ? Vec2{std::nearbyint(s.x), 0.0f} : Vec2{0.0f, std::nearbyint(s.y)};
}

// The dead zone is on the stick's own reach: inside it the stick is at
// rest; past it, it points fully along its dominant axis, so a light push
// walks the hand as soon as it leaves the dead zone.
Vec2 HandMovement::PastDeadZone(Vec2 s) const {
    const float reach = std::sqrt(s.SqrMagnitude());
    if (reach <= 0.0f || reach < deadZone()) return {};
    return s / reach;
}

bool HandMovement::inDeadzone(Vec2 s) const { return std::fabs(s.x) < deadZone() && std::fabs(s.y) < deadZone(); }

void HandMovement::Update() {
    if (Game(*this).genericPauseMenuController.menuIsOpen) {
        moveTickCounter = 0.0f;
        currentHeldDirection = {};
        return;
    }
    const Vec2 raw = isLeftHand ? inputActions->Movement().LeftMovement()->ReadValue<Vec2>()
                                : inputActions->Movement().RightMovement()->ReadValue<Vec2>();
    const Vec2 d = GetDirFromV2(PastDeadZone(raw));
    currentHeldDirection = d;
    // A snapped (0, 0) is rest too, whatever the dead zone.
    const bool rest = inDeadzone(d) || d.SqrMagnitude() < engine::kVectorEqualitySqr;
    movementHeldDown = !rest;
    if (rest) {
        moveTickCounter = 0.0f;
        return;
    }
    if (moveTickCounter == 0.0f) TryMoveHand(currentHeldDirection);
    const float sum = moveTickCounter + Time().DeltaTime();
    moveTickCounter = sum > tickDuration ? 0.0f : sum;
}

void HandMovement::TryMoveHand(Vec2 direction) {
    if (!Game(*this).levelController.controlsEnabled || !movementHeldDown) return;
    const bool moved = MoveHand(direction);
    if (Game(*this).soundEffects.PlaySFX.HasListeners())
        Game(*this).soundEffects.PlaySFX.Raise(moved ? SFX::handMove : SFX::handNotMove);
}

void HandMovement::StartHeldMovement(const engine::InputCallbackContext&) {
    StopRoutine("HeldMovementTick");
    StartRoutine("HeldMovementTick", HeldMovementTick());
}

void HandMovement::CancelHeldMovement(const engine::InputCallbackContext&) {
    movementHeldDown = false;
    StopRoutine("HeldMovementTick");
}

void HandMovement::InputWantsToMoveHand(Vec2 direction) {
    currentHeldDirection = direction;
    StopRoutine("HeldMovementTick");
    StartRoutine("HeldMovementTick", HeldMovementTick());
}

engine::Routine HandMovement::HeldMovementTick() {
    // Kept for input bindings that want it; it moves nothing.
    if (movementHeldDown) co_await engine::NextFrame{};
}

}  // namespace halfway
