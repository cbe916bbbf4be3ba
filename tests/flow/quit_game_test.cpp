/*
 * Presses the menu's quit and delete-save actions directly and moves time on by hand. MenuScene
 * registers a builder, so a reload makes the menu and timer anew, while the preferences are seeded
 * once outside it and carry over. A first RestartTheGame arms the button and changes both
 * captions; a second while it is armed resets progress and requests a reload, which happens in a
 * later Step. The accessors look objects up by name on every call, so they remain right after the
 * rebuild, whereas a kept reference would not.
 */
#include "flow/quit_game.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "board/game_context.h"
#include "engine/headless/headless_backend.h"
#include "engine/ui/text_label.h"
#include "speedrun/speed_runner.h"

using halfway::QuitGame;
using halfway::SpeedRunner;

namespace {

// The pause menu's two delete buttons (main and web) and a running speedrun
// timer, rebuilt on every reload.
struct MenuScene {
    engine::HeadlessBackend app;
    int builds = 0;

    MenuScene() {
        // Seeded outside the builder, because a reload would otherwise put back the level that a
        // delete has just reset. The other two values are there to show what a delete leaves
        // alone.
        engine::PrefsStore& prefs = app.Prefs();
        prefs.SetInt("currentLevel", 6);
        prefs.SetFloat("lbt_0", 12.5f);
        prefs.SetFloat("sfx_vol", 0.7f);
        engine::Scene& scene = app.GetScene();
        scene.SetBuilder([this](engine::Scene& sc) {
            // Counts loads: 1 once the constructor is done, 2 after one reload.
            ++builds;
            auto& quit = sc.CreateObject("Menu").AddComponent<QuitGame>();
            quit.restartGameText = ButtonLabel(sc, "DeleteButton");
            quit.restartGameTextWebGL = ButtonLabel(sc, "DeleteButtonWeb");
            sc.CreateObject("SpeedRunner").AddComponent<SpeedRunner>();
        });
        scene.Load();
        app.Step();
    }

    // The label hangs below the button object, so a test can tell the button turning from the
    // label turning.
    static engine::TextLabel* ButtonLabel(engine::Scene& sc, const std::string& button) {
        engine::SceneObject& object = sc.CreateObject(button);
        auto& label = sc.CreateObject("Label", &object).AddComponent<engine::TextLabel>();
        label.text = "delete save data";
        return &label;
    }

    QuitGame& Quit() { return *app.GetScene().Find("Menu")->GetComponent<QuitGame>(); }
    SpeedRunner& Runner() { return *app.GetScene().Find("SpeedRunner")->GetComponent<SpeedRunner>(); }
    engine::SceneObject& Button() { return *app.GetScene().Find("DeleteButton"); }

    // Both labels; they must always agree.
    std::string Caption() {
        const std::string main = Quit().restartGameText->text;
        EXPECT_EQ(Quit().restartGameTextWebGL->text, main);
        return main;
    }

    // The w of a unit quaternion is the cosine of half the angle, so it is 1 or -1 at rest and abs
    // covers both. The limit 0.99999 lets through about half a degree of leftover turn.
    static bool Turned(const engine::SceneObject& object) { return std::abs(object.LocalRotation().w) < 0.99999f; }
};

}  // namespace

TEST(QuitGame, QuitButtonQuitsTheApplication) {
    MenuScene s;
    s.Quit().QuitTheGameAlready();
    EXPECT_TRUE(s.app.GetPlatform().QuitRequested());
}

TEST(QuitGame, SecondPressWithinFiveSecondsDeletesTheSaveAndReloads) {
    MenuScene s;
    // Sets up by hand the state that a delete must also reset: an open menu, the level held in
    // memory and a running timer.
    halfway::GameContext::Of(s.app.GetScene()).genericPauseMenuController.menuIsOpen = true;
    halfway::GameContext::Of(s.app.GetScene()).saveLoadData.currentLevel = 6;
    halfway::GameContext::Of(s.app.GetScene()).speedRunner.StartTimer.Raise();
    const QuitGame* before = &s.Quit();

    s.Quit().RestartTheGame();
    // Just inside the five-second window, so the next press still counts as the second one.
    s.app.AdvanceSeconds(4.9f);
    EXPECT_EQ(s.app.Prefs().GetInt("currentLevel"), 6) << "one press deletes nothing";
    EXPECT_TRUE(s.Quit().hasSeenConfirmMessage);
    EXPECT_TRUE(s.Runner().countUpRunTime);

    s.Quit().RestartTheGame();
    EXPECT_EQ(s.app.Prefs().GetInt("currentLevel"), 0);
    EXPECT_EQ(halfway::GameContext::Of(s.app.GetScene()).saveLoadData.currentLevel, 0);
    EXPECT_EQ(s.app.Prefs().GetFloat("lbt_0"), 12.5f);
    EXPECT_EQ(s.app.Prefs().GetFloat("sfx_vol"), 0.7f);
    EXPECT_FALSE(halfway::GameContext::Of(s.app.GetScene()).genericPauseMenuController.menuIsOpen);
    EXPECT_FALSE(s.Runner().countUpRunTime) << "the timer stops before the reload";
    // The reload is only requested so far. The old objects are still alive, which is why the
    // checks above can read the menu and the timer.
    EXPECT_TRUE(s.app.GetScene().ReloadPending());

    // The reload comes at the end of the frame and builds the menu anew.
    s.app.Step();
    EXPECT_EQ(s.builds, 2);
    // The old pointer is only compared, not followed, since its object went away with the reload.
    EXPECT_NE(&s.Quit(), before);
    EXPECT_FALSE(s.Quit().hasSeenConfirmMessage);
    EXPECT_EQ(s.Caption(), "delete save data");
}

TEST(QuitGame, OnePressArmsForFiveSecondsThenTheNextPressArmsAgain) {
    MenuScene s;
    EXPECT_EQ(s.Caption(), "delete save data");
    s.Quit().RestartTheGame();
    EXPECT_TRUE(s.Quit().hasSeenConfirmMessage);
    EXPECT_EQ(s.Caption(), "press again to delete");

    // The button shakes while armed and comes to rest where it started.
    s.app.AdvanceSeconds(1.0f);
    EXPECT_TRUE(MenuScene::Turned(s.Button()));
    EXPECT_FALSE(MenuScene::Turned(s.Quit().restartGameText->Owner())) << "the label itself stays put";
    // 1.0 + 3.9 = 4.9 s since the press, so still armed; the 0.1 s below completes the five
    // seconds and disarms it.
    s.app.AdvanceSeconds(3.9f);
    EXPECT_EQ(s.Caption(), "press again to delete");

    s.app.AdvanceSeconds(0.1f);
    EXPECT_FALSE(s.Quit().hasSeenConfirmMessage);
    EXPECT_EQ(s.Caption(), "delete save data");
    // The caption returns at once, but the rotation is checked only after one more frame.
    s.app.Step();
    EXPECT_FALSE(MenuScene::Turned(s.Button()));

    // This press comes after the arming ran out, so it counts as a first one: level 6 stays stored
    // and no reload is pending.
    s.Quit().RestartTheGame();
    EXPECT_TRUE(s.Quit().hasSeenConfirmMessage);
    EXPECT_EQ(s.Caption(), "press again to delete");
    EXPECT_EQ(s.app.Prefs().GetInt("currentLevel"), 6);
    EXPECT_FALSE(s.app.GetScene().ReloadPending());
}

TEST(QuitGame, DeletesWithoutASpeedrunTimerOrWebLabel) {
    engine::HeadlessBackend app;
    app.Prefs().SetInt("currentLevel", 3);
    // Neither label is set and the scene has no SpeedRunner, so both presses must cope with all of
    // them being absent. The test ends at the reload request and does not step into it.
    auto& quit = app.GetScene().CreateObject("Menu").AddComponent<QuitGame>();
    app.Step();
    quit.RestartTheGame();
    quit.RestartTheGame();
    EXPECT_EQ(app.Prefs().GetInt("currentLevel"), 0);
    EXPECT_TRUE(app.GetScene().ReloadPending());
}
