#include "undo/step_stack.h"

#include "board/level.h"
#include "buttons/button_listener.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "hands/hand_movement.h"
#include "input/player_actions.h"

namespace halfway {

StepStack::StepStack() = default;
StepStack::~StepStack() = default;

std::vector<TileData> StepStack::GetTileDataFromTilemap(const GridLayer& layer) {
    std::vector<TileData> cells;
    cells.reserve(static_cast<std::size_t>(layer.OccupiedCount()));
    // x-major over the used box, as the layer visits its cells.
    layer.ForEachTile([&](CellPos pos, TileRef tile, const TileTransform& t) { cells.emplace_back(tile, pos, t); });
    return cells;
}

HandData StepStack::RecordHand(const HandMovement& hand) const {
    return HandData(hand.currentHandPos, hand.Owner().WorldPosition(), hand.lengthRemaining,
                    CopyPosDirList(hand.posDirSteps));
}

void StepStack::TakeSnapshot() {
    Level& board = *level;
    auto hand = GetTileDataFromTilemap(*board.handTilemap);
    auto element = GetTileDataFromTilemap(*board.elementTilemap);
    auto button = GetTileDataFromTilemap(*board.buttonTilemap);
    std::vector<LevelButton> buttons;
    if (board.buttonListener) buttons = board.buttonListener->levelButtons;
    snapshots.emplace_back(std::move(hand), std::move(element), std::move(button), std::move(buttons),
                           RecordHand(*board.handLeft), RecordHand(*board.handRight));
}

void StepStack::RemoveLastSnapshot() {
    if (!snapshots.empty()) snapshots.pop_back();
}

void StepStack::OnEnable() {
    level = Owner().GetComponent<Level>();
    inputActions = std::make_unique<PlayerActions>(GetScene().Input());
    inputActions->Enable();
}

void StepStack::OnDisable() {
    if (inputActions) inputActions->Disable();
}

}  // namespace halfway
