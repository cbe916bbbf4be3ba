/*
 * Makes an already built Level visible by adding renderers, hand colours, length discs and motion
 * components to it. DressLevel draws on two sources: the Level supplies the live layers and hands,
 * and the LevelData supplies the board size, the door cells and the hands' starts. Optional pieces
 * are skipped when absent, and some steps rely on earlier ones, so their order matters.
 */
#include "setup/level_dressing.h"

#include "board/game_context.h"
#include "board/level.h"
#include "common/game_colors.h"
#include "engine/render/grid_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/ui/text_label.h"
#include "flow/level_controller.h"
#include "hands/hand_movement.h"
#include "hands/text_positioner.h"
#include "presentation/base_trap_replay.h"
#include "presentation/board_motion.h"
#include "presentation/door_marks.h"
#include "presentation/door_motion.h"
#include "presentation/goal_ghost.h"
#include "presentation/hand_tint.h"
#include "presentation/meeting_burst.h"

namespace halfway {
namespace {

// Drawing order of the layers, floor first.
enum Order { kFloor = 0, kButtons = 10, kElements = 20, kHands = 30, kLabels = 40 };

// The tile is created on the first call and shared by all floors. Being static, it keeps its
// address valid for the layers that are given a pointer to it.
const TileAsset& FloorTile() {
    static const TileAsset floor("floor", "tiles/floor");
    return floor;
}

void AddRenderer(GridLayer* layer, int order) {
    if (layer) layer->Owner().AddComponent<engine::GridRenderer>().sortingOrder = order;
}

void DressLabel(HandMovement* hand, Color disc) {
    if (hand == nullptr) return;
    // A disc of the hand's deep shade on the base, so the count reads the same
    // on both hands; no drop shadow, which doubled thin digits like "1".
    // Under the label's object, so the disc pops with the count's punch.
    engine::SceneObject* labelObject = hand->lengthText ? &hand->lengthText->Owner() : &hand->Owner();
    engine::SceneObject& backing = hand->GetScene().CreateObject("LengthDisc", labelObject);
    auto& sprite = backing.AddComponent<engine::SpriteRenderer>();
    sprite.image = "marks/disc";
    sprite.size = {0.56f, 0.56f};
    sprite.color = disc;
    // One below the count: the disc at 39 covers the hands at 30 and stays under the text at 40.
    sprite.sortingOrder = kLabels - 1;
    if (engine::TextLabel* label = hand->lengthText.Get()) {
        label->color = colors::kLengthLabel;
        label->shadowColor = colors::Hex(0x2B2D42, 0.0f);
        // Replaces the 0.3 that MakeHand gives the label.
        label->fontSize = 0.4f;
        label->minPixelSize = 13.0f;
        label->sortingOrder = kLabels;
    }
    if (TextPositioner* at = hand->textPositioner.Get()) {
        // Centred on the disc, whichever way the base faces.
        at->topPos = at->rightPos = at->botPos = at->leftPos = {0.0f, 0.0f, 0.0f};
    }
}

}  // namespace

// The upper corner is one past the last cell: a board 8 wide and 5 high gives {8, 5, 0}, while the
// floor loop in DressLevel ends at cell {7, 4, 0}.
engine::CellBounds BoardBounds(const LevelData& data) { return {{0, 0, 0}, {data.width, data.height, 0}}; }

void DressLevel(Level& level, const LevelData& data) {
    engine::Scene& scene = level.GetScene();
    engine::SceneObject& floorObject = scene.CreateObject("FloorLayer", &level.Owner());
    GridLayer& floor = floorObject.AddComponent<GridLayer>();
    for (int x = 0; x < data.width; ++x)
        for (int y = 0; y < data.height; ++y) floor.SetTile({x, y, 0}, &FloorTile());
    AddRenderer(&floor, kFloor);
    AddRenderer(level.buttonTilemap.Get(), kButtons);
    AddRenderer(level.elementTilemap.Get(), kElements);
    // This layer does not go through AddRenderer because TintHandLayer needs the renderer itself.
    if (GridLayer* hands = level.handTilemap.Get()) {
        auto& renderer = hands->Owner().AddComponent<engine::GridRenderer>();
        renderer.sortingOrder = kHands;
        TintHandLayer(renderer, level, colors::kLeftHand, colors::kRightHand);
    }
    DressLabel(level.handLeft.Get(), colors::kLeftHandDeep);
    DressLabel(level.handRight.Get(), colors::kRightHandDeep);

    BoardMotion& motion = level.Owner().AddComponent<BoardMotion>();
    motion.level = &level;
    DrawWithMotion(level, motion);
    // The renderer made above went out of scope with its block, so it is fetched again from the
    // layer's object.
    if (GridLayer* hands = level.handTilemap.Get())
        if (auto* renderer = hands->Owner().GetComponent<engine::GridRenderer>()) renderer->overdraw = 0.5f;

    DoorLinks& links = level.Owner().AddComponent<DoorLinks>();
    links.level = &level;
    // The same pairs of button cell and door cells that FillBoard gives the ButtonListener.
    for (const ButtonData& b : data.buttons) links.buttons.push_back({b.cell, b.doorCells});

    DoorMotion& doors = level.Owner().AddComponent<DoorMotion>();
    doors.level = &level;
    for (const DoorCell& d : data.doors) doors.doors.push_back(d.cell);
    BaseTrapReplay& trap = level.Owner().AddComponent<BaseTrapReplay>();
    trap.level = &level;
    // The replay refers to the DoorMotion, which is why that component is added first.
    trap.doors = &doors;
    trap.board = BoardBounds(data);

    // The game's first level shows what solves every level.
    if (GameContext::Of(scene).levelController.currentLevel == 0 &&
        scene.FirstComponent<LevelController>() != nullptr) {
        // The controller check keeps the ghost off levels dressed in a scene without the flow,
        // where an index of 0 says nothing about play order. Both conditions are tested once,
        // while the level is dressed.
        GoalGhost& ghost = level.Owner().AddComponent<GoalGhost>();
        ghost.level = &level;
        ghost.leftStart = FirstCell(data.left);
        ghost.rightStart = FirstCell(data.right);
    }

    // The game's completion burst, when there is one, comes from the meeting.
    if (engine::SceneObject* burst = scene.Find("GameWinExplosionParticles")) {
        // The lookup also happens only during dressing, so the emitter has to be in the scene
        // before the level is instantiated.
        MeetingBurst& aim = level.Owner().AddComponent<MeetingBurst>();
        aim.level = &level;
        aim.burst = burst;
    }
}

}  // namespace halfway
