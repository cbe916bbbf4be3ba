#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "board/game_types.h"
#include "board/level.h"
#include "board/tile_pool.h"
#include "engine/event/connection.h"
#include "engine/scene/routine.h"
#include "hands/hand_state.h"
#include "hands/position_direction.h"

namespace engine {
class TextLabel;
struct InputCallbackContext;
}  // namespace engine

namespace halfway {

class PlayerActions;
class StepStack;
class TextPositioner;

// One hand: where it is, how much arm it has left and the cells its arm covers.
// It reads its own stick every frame and moves one cell at a time, growing and
// shrinking its arm, pushing blocks and the other hand's base, and meeting the
// other hand head-on.
class HandMovement : public Component {
public:
    static constexpr std::string_view kTypeName = "HandMovement";

    HandMovement();
    ~HandMovement() override;

    // Scene settings.
    HandDirection handStartDirection = HandDirection::Up;
    int maxLength = 3;
    bool isLeftHand = true;
    Ref<Level> level;
    Ref<HandMovement> otherHand;
    Ref<StepStack> stepStack;
    Ref<TextPositioner> textPositioner;
    Ref<engine::TextLabel> lengthText;
    Color noLengthRemainingTextColor{1.0f, 0.0f, 0.0f, 1.0f};
    float tickDuration = 0.25f;

    // Run-time state. What a step changes is one value; the names the rules
    // use are views of it.
    HandState state;
    int& lengthRemaining = state.lengthRemaining;
    CellPos& currentHandPos = state.currentHandPos;
    PosDirList& posDirSteps = state.posDirSteps;
    std::unique_ptr<PlayerActions> inputActions;
    float moveTickCounter = 0.0f;
    bool movementHeldDown = false;
    Vec2 currentHeldDirection;
    bool originator = false;
    bool pushingArm = false;

    const PositionDirection& previousPosDir() const { return posDirSteps[posDirSteps.size() - 2]; }
    float deadZone() const;

    // Spawning and the length label.
    void InitHand();
    void SpawnBase();
    void SpawnHand();
    void ResetLength();
    void UpdateLengthText();
    void OnLevelComplete();

    // Input and pacing.
    static Vec2 GetDirFromV2(Vec2 s);
    bool inDeadzone(Vec2 s) const;
    // The stick as the hand takes it: rest inside the dead zone, else at full reach.
    Vec2 PastDeadZone(Vec2 s) const;
    void TryMoveHand(Vec2 direction);
    void OnPauseToggle(bool isPaused);
    void StartHeldMovement(const engine::InputCallbackContext& ctx);
    void CancelHeldMovement(const engine::InputCallbackContext& ctx);
    void InputWantsToMoveHand(Vec2 direction);
    engine::Routine HeldMovementTick();

    // Geometry.
    static Vec2 HandDirectionToVector2(HandDirection d);
    static bool isUp(Vec2 d);
    static bool isDown(Vec2 d);
    static bool isLeft(Vec2 d);
    static bool isRight(Vec2 d);
    static CellPos v2ToV3Int(Vec2 v);
    static CellPos GetProjectedPosition(CellPos pos, Vec2 direction);
    static Vec3 DirectionToEuler(Vec2 d);
    Vec3 DirectionToEulerForBase(Vec2 d) const;
    static Vec3 EulerToDirection(Vec3 angles);
    static bool isBendDownLeft(Vec2 direction, Vec3 previousDirection);
    static bool isBendDownRight(Vec2 direction, Vec3 previousDirection);
    static bool isBendUpLeft(Vec2 direction, Vec3 previousDirection);
    static bool isBendUpRight(Vec2 direction, Vec3 previousDirection);
    static Vec3 BendToEuler(Vec2 newDir, Vec2 prevDir);
    static Vec3 CorrectPositionalOffset(Vec3 v);
    void RotateTile(CellPos tilePos, Vec3 eulerAngle);
    void AddNewArmSegment(Vec2 direction);
    void RemoveArmSegment();

    // The move step.
    bool MoveHand(Vec2 moveDirection);
    bool isMovingToPreviousSpace(Vec2 direction) const;
    bool ProjectedPositionHasBlocker(CellPos posBeingMoved, Vec2 direction) const;
    static bool ProjectedPositionHasBlocker(CellPos posBeingMoved, Vec2 direction, const GridLayer& layer);
    bool IsThisHand(CellPos pos) const;
    static bool isApproachingFromOppositeDirection(Vec2 dir, Vec2 buttonDir);
    void OnCheckForButton();

    // Pushing.
    bool PushTile(CellPos position, Vec2 direction);
    bool HandBasePushArmBlockers(CellPos posBeingMoved, Vec2 direction) const;

    // Cutting.
    void OnArmCut(CellPos atPos);
    void RemoveArmSegments(CellPos fromPos);
    engine::Routine AnimateOutArmSegments(int startingIndex);
    void DelayedActivateControlsAfterCut();
    bool IsRemovingArm() const { return removingArm_; }
    // Nothing of a cut is still to come: no arm going, no controls waiting
    // to come back. The rules run no other timed work of their own.
    bool CutSettled() const { return !removingArm_ && !IsInvoking(kDelayedActivate); }
    // Ends a removal whose board has been put back by an undo or restart.
    void CancelArmRemoval();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    static constexpr std::string_view kDelayedActivate = "DelayedActivateControlsAfterCut";

    Vec2 StartVector() const { return HandDirectionToVector2(handStartDirection); }
    CellPos BaseCell() const;
    void ClearHeldInput();
    void RemoveCell(std::size_t index);

    bool removingArm_ = false;
    // The game's events, heard while enabled.
    std::array<engine::Connection, 4> heard_;
};

}  // namespace halfway
