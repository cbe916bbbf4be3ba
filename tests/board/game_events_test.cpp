/*
 * Checks the per-scene game state: the values a new scene's GameContext starts with, and how event
 * listeners come and go. The second test counts calls from small components that subscribe when
 * enabled and unsubscribe when disabled, then reloads the scene to see that the event stays usable
 * and only the new listeners remain.
 */
#include <gtest/gtest.h>

#include "board/game_context.h"
#include "engine/headless/headless_backend.h"
#include "flow/save_load_data.h"

using namespace halfway;

TEST(GameFlags, StartWithTheirInitialValues) {
    // A fresh scene is a fresh game, whatever ran before in the process.
    engine::HeadlessBackend app;
    const GameContext& game = GameContext::Of(app.GetScene());
    EXPECT_EQ(game.levelController.currentLevel, 0);
    EXPECT_FALSE(game.levelController.controlsEnabled);
    EXPECT_FALSE(game.levelController.forceReset);
    EXPECT_FALSE(game.levelController.hasCompletedGame);
    EXPECT_FALSE(game.levelController.levelSelectIsPossible);
    EXPECT_FALSE(game.levelController.skippingIsPossible);
    EXPECT_FALSE(game.levelController.levelFullyLoaded);
    // Alone among the levelController flags checked here, this one starts out true.
    EXPECT_TRUE(game.levelController.controlsCurrentlyVisible);
    EXPECT_FALSE(game.levelController.hasRestartedThisGame);
    EXPECT_FALSE(game.levelController.hasUndoedThisGame);
    EXPECT_FALSE(game.levelController.hasCutArmThisLevel);
    EXPECT_FALSE(game.levelController.hasCutArmThisAttempt);
    EXPECT_FALSE(game.genericPauseMenuController.menuIsOpen);
    EXPECT_FLOAT_EQ(game.genericPauseMenuController.deadzone, 0.2f);
    EXPECT_FALSE(game.inputMethodController.PlayerUsingController);
    EXPECT_FLOAT_EQ(game.speedRunner.totalRunTime, 0.0f);
    EXPECT_FALSE(game.speedRunner.speedRunning);
    EXPECT_EQ(game.saveLoadData.currentLevel, 0);
    EXPECT_EQ(SaveLoadData::s_keyCurrentLevel, "currentLevel");
    EXPECT_FALSE(game.levelController.LevelComplete.HasListeners());
    EXPECT_FALSE(game.handMovement.ArmCut.HasListeners());
    EXPECT_FALSE(game.soundEffects.PlaySFX.HasListeners());
}

namespace {

// Global because the listeners are destroyed on reload and could not carry a count across it. The
// test resets it wherever a new count begins.
int g_cutsHeard = 0;

// Listens while enabled, as the hands do.
class CutListener : public engine::Component {
public:
    void OnArmCut(CellPos) { ++g_cutsHeard; }

protected:
    // OnDisable must name the same method and object as here, or the listener would stay
    // registered after its component is gone.
    void OnEnable() override { Game(*this).handMovement.ArmCut.Subscribe<&CutListener::OnArmCut>(this); }
    void OnDisable() override { Game(*this).handMovement.ArmCut.Unsubscribe<&CutListener::OnArmCut>(this); }
};

}  // namespace

TEST(GameEvents, ListenersComeAndGoWithTheirSpanAcrossReloads) {
    g_cutsHeard = 0;
    engine::HeadlessBackend app;
    engine::Scene& scene = app.GetScene();
    // The builder is kept by the scene and run again on reload, which brings both listeners back
    // enabled, the left one included.
    scene.SetBuilder([](engine::Scene& s) {
        s.CreateObject("left").AddComponent<CutListener>();
        s.CreateObject("right").AddComponent<CutListener>();
    });
    scene.Load();
    halfway::GameContext::Of(scene).handMovement.ArmCut.Raise({1, 1});
    EXPECT_EQ(g_cutsHeard, 2) << "both enabled hands hear every cut";

    scene.Find("left")->GetComponent<CutListener>()->SetEnabled(false);
    halfway::GameContext::Of(scene).handMovement.ArmCut.Raise({1, 1});
    EXPECT_EQ(g_cutsHeard, 3) << "a disabled hand does not hear it";

    scene.RequestReload();
    // The requested reload is carried out during this step, so the count is reset only afterwards.
    app.Step();
    g_cutsHeard = 0;
    halfway::GameContext::Of(scene).handMovement.ArmCut.Raise({1, 1});
    EXPECT_EQ(g_cutsHeard, 2) << "the event outlives the scene; the old listeners left with it";
    // The left listener had already unsubscribed, so an old right one left behind would make this
    // 3.
    EXPECT_EQ(halfway::GameContext::Of(scene).handMovement.ArmCut.ListenerCount(), 2);
}
