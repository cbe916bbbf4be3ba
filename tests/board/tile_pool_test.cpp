/*
 * Covers the tile pool's registration in the game context, the assets of the shared palette, and
 * two neighbours the pool depends on: tile orientation in a grid layer and the link between a
 * level and its button listener. A scene has one registered pool at a time; a later one gives way,
 * and its place is free again once it is destroyed.
 */
#include "board/tile_pool.h"

#include <gtest/gtest.h>

#include "board/button_tile.h"
#include "board/game_context.h"
#include "board/level.h"
#include "buttons/button_listener.h"
#include "engine/headless/headless_backend.h"
#include "setup/palette.h"

using engine::HeadlessBackend;
using halfway::ButtonActionType;
using halfway::ButtonTile;
using halfway::Level;
using halfway::TilePool;

TEST(TilePool, FirstPaletteRegistersAndASecondRemovesItsOwnObject) {
    HeadlessBackend app;
    engine::Scene& scene = app.GetScene();
    TilePool& first = scene.CreateObject("TilePool").AddComponent<TilePool>();
    EXPECT_EQ(halfway::GameContext::Of(scene).tilePool.Get(), &first);

    scene.CreateObject("TilePool (2)").AddComponent<TilePool>();
    // The surplus pool's object is looked for only after a frame has run, and the first pool must
    // still be registered then.
    app.Step();
    EXPECT_EQ(halfway::GameContext::Of(scene).tilePool.Get(), &first);
    EXPECT_EQ(scene.Find("TilePool (2)"), nullptr);
    EXPECT_NE(scene.Find("TilePool"), nullptr);

    // Once the registered palette is gone (a scene reload), the next one takes over.
    scene.DestroyImmediate(first.Owner());
    // No Step is needed in between: destroying the first pool clears its registration at once.
    // From that point on, first must not be used.
    TilePool& next = scene.CreateObject("TilePool").AddComponent<TilePool>();
    EXPECT_EQ(halfway::GameContext::Of(scene).tilePool.Get(), &next);
}

TEST(TilePool, GamePaletteHasSixteenDistinctTilesAndButtonKinds) {
    const halfway::Palette& p = halfway::GamePalette();
    const engine::TileRef all[] = {
        p.hand,         p.handBase,           p.handBaseR, p.clasp,      p.handPressButton, p.armLine,       p.armBend,
        p.pushable,     p.pushableHand,       p.wall,      p.doorClosed, p.doorOpen,        p.buttonPressed, p.button,
        p.buttonToggle, p.buttonTogglePressed};
    // Starting b at a + 1 compares each pair once and never a tile with itself: 16 tiles make 120
    // pairs.
    for (std::size_t a = 0; a < std::size(all); ++a) {
        ASSERT_NE(all[a], nullptr);
        for (std::size_t b = a + 1; b < std::size(all); ++b) {
            EXPECT_FALSE(Level::Match(all[a], all[b])) << all[a]->Name() << " vs " << all[b]->Name();
        }
    }
    struct Case {
        engine::TileRef tile;
        ButtonActionType type;
    };
    // The pressed and unpressed form of a button must share one action, or pressing it would
    // change what it does to the door.
    for (const Case& c :
         {Case{p.button, ButtonActionType::DoorHoldOpen}, Case{p.buttonPressed, ButtonActionType::DoorHoldOpen},
          Case{p.buttonToggle, ButtonActionType::DoorToggle},
          Case{p.buttonTogglePressed, ButtonActionType::DoorToggle}}) {
        const auto* button = dynamic_cast<const ButtonTile*>(c.tile);
        ASSERT_NE(button, nullptr) << c.tile->Name();
        EXPECT_EQ(button->buttonActionType, c.type) << c.tile->Name();
    }
}

TEST(TilePool, ButtonMatchKnowsTheFourButtonTiles) {
    HeadlessBackend app;
    TilePool& pool = app.GetScene().CreateObject("TilePool").AddComponent<TilePool>();
    // Fills the pool's tile fields; the name check below needs them set.
    halfway::AssignPalette(pool);
    for (const char* name : {"buttonPressed", "button", "buttonToggle", "buttonTogglePressed"}) {
        EXPECT_TRUE(pool.ButtonMatch(name)) << name;
    }
    // Covers doors and a hand as well as an empty name and a wrong capital, so the match is exact
    // and tied to the four button tiles.
    for (const char* name : {"doorOpen", "doorClosed", "hand", "", "Button"}) {
        EXPECT_FALSE(pool.ButtonMatch(name)) << name;
    }
}

TEST(TilePool, WritingPressingHandOverHandKeepsTheCellTurned) {
    const halfway::Palette& p = halfway::GamePalette();
    engine::GridLayer hands;
    hands.SetTile({3, 1}, p.hand);
    hands.SetOrientation({3, 1}, {0, 0, 270});
    // Overwrites the tile without setting the orientation again, so the 270 degrees must survive
    // from the line before.
    hands.SetTile({3, 1}, p.handPressButton);
    EXPECT_EQ(hands.GetOrientation({3, 1}), (engine::Vec3{0, 0, 270}));
    EXPECT_TRUE(Level::Match(hands, {3, 1}, p.handPressButton));
}

TEST(Level, FindsTheButtonListenerBesideIt) {
    HeadlessBackend app;
    engine::Scene& scene = app.GetScene();
    Level* level = nullptr;
    halfway::ButtonListener* listener = nullptr;
    scene.Build([&] {
        engine::SceneObject& o = scene.CreateObject("Level 0");
        level = &o.AddComponent<Level>();  // made before the listener, still finds it
        listener = &o.AddComponent<halfway::ButtonListener>();
    });
    // The link is checked from both ends, as each component has to find the other on their shared
    // object.
    EXPECT_EQ(level->buttonListener.Get(), listener);
    EXPECT_EQ(listener->level.Get(), level);
}
