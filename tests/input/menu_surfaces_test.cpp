// Every panel, grid and overlay of the pause menu takes the taps over its
// area, so nothing hidden under it can be pressed, and each has a control a
// touch player can close it with.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/game_session.h"
#include "engine/input/input_system.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "flow/level_controller.h"
#include "input/generic_pause_menu_controller.h"
#include "input/pause_menu.h"

namespace {

class MenuSurfaces : public testing::Test {
protected:
    MenuSurfaces() : game_({test::MeetingRoom("A"), test::MeetingRoom("B")}) { game_.Run("wait 1\naccept\nwait 1.2"); }

    bool Shown(const char* name) {
        const engine::SceneObject* o = game_.Find(name);
        return o && o->ActiveInHierarchy();
    }
    engine::Rect RectOf(const char* name) {
        return game_.Find(name)->GetComponent<engine::RectTransform>()->ScreenRect();
    }

    test::GameSession game_;
};

TEST_F(MenuSurfaces, TheKeyBindingsPanelTakesTheTapsOverTheMenu) {
    game_.Run("key escape");
    game_.TapOn("KeyBindings");
    ASSERT_TRUE(Shown("KeyBindingsPanel"));
    // Under the panel, beside its rows: the speedrun switch (which reloads)
    // and resume.
    game_.TapOn("SpeedrunMode");
    game_.TapOn("Resume");
    EXPECT_FALSE(game_.Dump()["game"]["prefs"].contains("spdrn"));
    EXPECT_TRUE(game_.Menu()["open"].get<bool>());
    EXPECT_TRUE(Shown("KeyBindingsPanel"));
    game_.TapOn("KeyBindingsBack");
    EXPECT_FALSE(Shown("KeyBindingsPanel"));
    EXPECT_TRUE(game_.Menu()["open"].get<bool>());
}

TEST_F(MenuSurfaces, TheLevelSelectGridTakesTheTapsAndHasAWayBack) {
    game_.Scene().FindComponents<halfway::GenericPauseMenuController>().front()->forceLevelSelectAvailable = true;
    game_.Run("key escape");
    ASSERT_TRUE(game_.Button("LevelSelectButton")["interactable"].get<bool>());
    game_.TapOn("LevelSelectButton");
    ASSERT_TRUE(Shown("LevelSelect"));
    game_.TapOn("DeleteSave");  // beside the entries, under the grid's shade
    game_.TapOn("FullScreen");
    EXPECT_EQ(game_.Button("DeleteSave")["label"], "delete save data");
    EXPECT_FALSE(game_.Session().Backend().GetPlatform().IsFullScreen());
    EXPECT_TRUE(Shown("LevelSelect"));
    game_.TapOn("LevelSelectBack");
    EXPECT_FALSE(Shown("LevelSelect"));
    EXPECT_TRUE(game_.Menu()["open"].get<bool>());
    EXPECT_EQ(game_.Menu()["selected"], "LevelSelectButton");
    EXPECT_EQ(game_.Dump()["game"]["currentLevel"], 0) << "no level was chosen";
}

TEST_F(MenuSurfaces, TapsCannotEscapeAKeyCapture) {
    game_.Run("key escape");
    game_.TapOn("KeyBindings");
    game_.TapOn("LeftUpSlot0");
    ASSERT_TRUE(Shown("WaitingForInput"));
    // Where resume lies under the panel and the overlay, and on a slot.
    game_.TapOn("Resume");
    game_.TapOn("UndoSlot1");
    EXPECT_TRUE(game_.Menu()["open"].get<bool>());
    EXPECT_TRUE(Shown("WaitingForInput")) << "the capture still shows";
    // A finger on the screen is not a control to bind.
    engine::InputSystem& input = game_.Scene().Input();
    engine::InputDevice& touch = input.AddDevice(engine::DeviceLayout::Touchscreen);
    input.SetButton(touch, "press", true);
    game_.Run("frames 2");
    input.SetButton(touch, "press", false);
    game_.Run("wait 0.2");
    EXPECT_TRUE(Shown("WaitingForInput"));
    EXPECT_EQ(game_.Menu()["bindings"]["LeftUp"][0], "W");

    game_.TapOn("CaptureCancel");
    EXPECT_FALSE(Shown("WaitingForInput"));
    EXPECT_EQ(game_.Menu()["bindings"]["LeftUp"][0], "W");
    game_.Run("key e\nframes 2");
    EXPECT_EQ(game_.Menu()["bindings"]["LeftUp"][0], "W") << "the next key is not bound";

    // Closing the menu some other way ends a capture too.
    game_.TapOn("LeftUpSlot0");
    game_.Scene().FindComponents<halfway::PauseMenu>().front()->Close();
    game_.Run("key q\nwait 0.2");
    EXPECT_EQ(game_.Menu()["bindings"]["LeftUp"][0], "W");
}

TEST_F(MenuSurfaces, TheCaptureOverlayLiesOverTheRowsAndMarksTheSlot) {
    game_.Run("key escape");
    game_.TapOn("KeyBindings");
    game_.TapOn("UndoSlot1");
    ASSERT_TRUE(Shown("WaitingForInput"));
    const engine::SceneObject& panel = *game_.Find("KeyBindingsPanel");
    const auto& children = panel.Children();
    const auto at = [&](const char* name) {
        return std::find_if(children.begin(), children.end(), [&](const auto& c) { return c->Name() == name; });
    };
    EXPECT_GT(at("WaitingForInput"), at("MenuSlot1")) << "drawn after the last row";
    // What the player points at on a slot is the overlay, in front of it.
    const engine::SceneObject* hit = game_.Scene().Events().Raycast(RectOf("UndoSlot0").Center());
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->Name(), "WaitingForInput");
    // The captured slot stays marked above the dim.
    ASSERT_TRUE(Shown("CaptureMark"));
    EXPECT_EQ(RectOf("CaptureMark"), RectOf("UndoSlot1"));
}

}  // namespace
