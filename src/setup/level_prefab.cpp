/*
 * Builds a level's board and hands from LevelData, without any renderers. BuildLevel creates the
 * root with its Level, ButtonListener and StepStack, then the three tile layers, and only then
 * fills the board, because Put reaches the layers through the Level. The hands come last and are
 * linked to each other once both exist. MakeLevelPrefab wraps the same build so that it can be
 * repeated.
 */
#include "setup/level_prefab.h"

#include <cassert>
#include <memory>

#include "board/level.h"
#include "board/tile_table.h"
#include "buttons/button_listener.h"
#include "engine/scene/scene.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "hands/hand_movement.h"
#include "hands/text_positioner.h"
#include "setup/palette.h"
#include "undo/step_stack.h"

namespace halfway {
namespace {

HandDirection ToHandDirection(StartDirection d) {
    switch (d) {
        case StartDirection::Up:
            return HandDirection::Up;
        case StartDirection::Down:
            return HandDirection::Down;
        case StartDirection::Left:
            return HandDirection::Left;
        case StartDirection::Right:
            return HandDirection::Right;
    }
    // Reached only by a value outside the four cases; without it control would run off the end of
    // the function.
    return HandDirection::Up;
}

GridLayer& MakeLayer(engine::Scene& scene, engine::SceneObject& root, const char* name) {
    return scene.CreateObject(name, &root).AddComponent<GridLayer>();
}

// Each tile goes on the layer the tile table gives it.
void Put(Level& level, CellPos cell, TileRef tile) {
    // The tile's name is the key into kTileTable, so a new palette tile needs a row there before a
    // level can use it. The assert checks this in builds that have assertions on.
    const std::size_t row = TileIndex(tile->Name());
    assert(row < kTileCount && "a level is built from the palette's tiles");
    GridLayer* layer = nullptr;
    switch (kTileTable[row].layer) {
        case TileLayer::Hand:
            layer = level.handTilemap.Get();
            break;
        case TileLayer::Element:
            layer = level.elementTilemap.Get();
            break;
        case TileLayer::Button:
            layer = level.buttonTilemap.Get();
            break;
    }
    // The layer is used without a null check, so all three tilemaps must be set on the level
    // before the first Put.
    layer->SetTile(cell, tile);
}

void FillBoard(Level& level, ButtonListener& listener, const LevelData& data, const Palette& p) {
    for (CellPos c : data.walls) Put(level, c, p.wall);
    for (CellPos c : data.blocks) Put(level, c, p.pushable);
    for (CellPos c : data.cutOffHands) Put(level, c, p.pushableHand);
    // The starting state of a door is expressed only by the tile chosen here; the button entries
    // below carry door cells without it.
    for (const DoorCell& d : data.doors) Put(level, d.cell, d.startsOpen ? p.doorOpen : p.doorClosed);
    for (const ButtonData& b : data.buttons) {
        Put(level, b.cell, b.kind == ButtonKind::Hold ? p.button : p.buttonToggle);
        // Entries follow the order of data.buttons. The kind is not passed on, so whether a button
        // holds or toggles shows only in the tile placed above.
        listener.levelButtons.push_back({b.cell, b.doorCells, false});
    }
}

// Creates one hand with its length label as a child, so the label moves with the hand. The level,
// the step stack and the other hand are left for BuildLevel to set, since the second hand does not
// exist when the first is made.
HandMovement& MakeHand(engine::Scene& scene, engine::SceneObject& parent, const char* name, const HandStart& start,
                       bool isLeft, const LevelData& data) {
    engine::SceneObject& object = scene.CreateObject(name, &parent);
    // The hand's object sits at the centre of its base cell.
    object.SetLocalPosition(GridLayer::CellCenter(start.base));
    HandMovement& hand = object.AddComponent<HandMovement>();
    hand.handStartDirection = ToHandDirection(start.direction);
    hand.maxLength = start.maxLength;
    hand.isLeftHand = isLeft;
    // The test is for presence, not size: when the data has no value, HandMovement's own default
    // stands.
    if (data.tickDuration) hand.tickDuration = *data.tickDuration;

    engine::SceneObject& label = scene.CreateObject("LengthLabel", &object);
    engine::RectTransform& rect = label.AddComponent<engine::RectTransform>();
    rect.sizeDelta = {0.4f, 0.3f};
    engine::TextLabel& text = label.AddComponent<engine::TextLabel>();
    text.fontSize = 0.3f;
    text.alignment = engine::TextAlignment::MiddleCenter;
    hand.lengthText = &text;
    hand.textPositioner = &label.AddComponent<TextPositioner>();
    return hand;
}

}  // namespace

Level& BuildLevel(engine::Scene& scene, engine::SceneObject* parent, const LevelData& data) {
    const Palette& palette = GamePalette();
    // Carries the level out of the callback. It is dereferenced right after scene.Build, so that
    // call must have run the callback by the time it returns.
    Level* made = nullptr;
    scene.Build([&] {
        // An unnamed level gets an object called "Level", while levelName below keeps the empty
        // string.
        engine::SceneObject& root = scene.CreateObject(data.name.empty() ? "Level" : data.name, parent);
        Level& level = root.AddComponent<Level>();
        level.levelName = data.name;
        ButtonListener& listener = root.AddComponent<ButtonListener>();
        StepStack& stack = root.AddComponent<StepStack>();

        level.handTilemap = &MakeLayer(scene, root, "HandLayer");
        level.elementTilemap = &MakeLayer(scene, root, "ElementLayer");
        level.buttonTilemap = &MakeLayer(scene, root, "ButtonLayer");
        FillBoard(level, listener, data, palette);

        // The hands' parent stays at the grid's origin, so their local
        // positions are world positions.
        engine::SceneObject& hands = scene.CreateObject("Hands", &root);
        HandMovement& left = MakeHand(scene, hands, "LeftHand", data.left, true, data);
        HandMovement& right = MakeHand(scene, hands, "RightHand", data.right, false, data);
        for (HandMovement* h : {&left, &right}) {
            h->level = &level;
            h->stepStack = &stack;
        }
        // Each hand refers to the other, so these links can be made only after both MakeHand
        // calls.
        left.otherHand = &right;
        right.otherHand = &left;
        level.handLeft = &left;
        level.handRight = &right;
        made = &level;
    });
    return *made;
}

engine::Prefab MakeLevelPrefab(LevelData data) {
    // After the move the name must be read from the shared copy, not from data. The lambda
    // captures the pointer by value, so the level data lives as long as the prefab and is reused
    // by each instantiation.
    auto shared = std::make_shared<const LevelData>(std::move(data));
    return {shared->name, [shared](engine::Scene& scene, engine::SceneObject* parent) -> engine::SceneObject& {
                return BuildLevel(scene, parent, *shared).Owner();
            }};
}

}  // namespace halfway
