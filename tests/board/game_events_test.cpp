#include <gtest/gtest.h>

#include "common/game_state.h"
#include "engine/headless/headless_backend.h"

using namespace halfway;

TEST(GameFlags, StartWithTheirInitialValues) {
    // Run in a process of its own (ctest) or after guarded tests: both see
    // the values the game starts with.
    EXPECT_EQ(LevelController::currentLevel, 0);
    EXPECT_FALSE(LevelController::controlsEnabled);
    EXPECT_FALSE(LevelController::forceReset);
    EXPECT_FALSE(LevelController::hasCompletedGame);
    EXPECT_FALSE(LevelController::levelSelectIsPossible);
    EXPECT_FALSE(LevelController::skippingIsPossible);
    EXPECT_FALSE(LevelController::levelFullyLoaded);
    EXPECT_TRUE(LevelController::controlsCurrentlyVisible);
    EXPECT_FALSE(LevelController::hasRestartedThisGame);
    EXPECT_FALSE(LevelController::hasUndoedThisGame);
    EXPECT_FALSE(LevelController::hasCutArmThisLevel);
    EXPECT_FALSE(LevelController::hasCutArmThisAttempt);
    EXPECT_FALSE(GenericPauseMenuController::menuIsOpen);
    EXPECT_FLOAT_EQ(GenericPauseMenuController::deadzone, 0.2f);
    EXPECT_FALSE(InputMethodController::PlayerUsingController);
    EXPECT_FLOAT_EQ(SpeedRunner::totalRunTime, 0.0f);
    EXPECT_FALSE(SpeedRunner::speedRunning);
    EXPECT_EQ(SaveLoadData::currentLevel, 0);
    EXPECT_EQ(SaveLoadData::s_keyCurrentLevel, "currentLevel");
    EXPECT_FALSE(LevelController::LevelComplete.HasListeners());
    EXPECT_FALSE(HandMovement::ArmCut.HasListeners());
    EXPECT_FALSE(SoundEffects::PlaySFX.HasListeners());
}

namespace {

int g_cutsHeard = 0;

// Listens while enabled, as the hands do.
class CutListener : public engine::Component {
public:
    void OnArmCut(CellPos) { ++g_cutsHeard; }

protected:
    void OnEnable() override { HandMovement::ArmCut.Subscribe<&CutListener::OnArmCut>(this); }
    void OnDisable() override { HandMovement::ArmCut.Unsubscribe<&CutListener::OnArmCut>(this); }
};

}  // namespace

TEST(GameEvents, ListenersComeAndGoWithTheirSpanAcrossReloads) {
    test::GameStateGuard state;
    g_cutsHeard = 0;
    engine::HeadlessBackend app;
    engine::Scene& scene = app.GetScene();
    scene.SetBuilder([](engine::Scene& s) {
        s.CreateObject("left").AddComponent<CutListener>();
        s.CreateObject("right").AddComponent<CutListener>();
    });
    scene.Load();
    HandMovement::ArmCut.Raise({1, 1});
    EXPECT_EQ(g_cutsHeard, 2) << "both enabled hands hear every cut";

    scene.Find("left")->GetComponent<CutListener>()->SetEnabled(false);
    HandMovement::ArmCut.Raise({1, 1});
    EXPECT_EQ(g_cutsHeard, 3) << "a disabled hand does not hear it";

    scene.RequestReload();
    app.Step();
    g_cutsHeard = 0;
    HandMovement::ArmCut.Raise({1, 1});
    EXPECT_EQ(g_cutsHeard, 2) << "the event outlives the scene; the old listeners left with it";
    EXPECT_EQ(HandMovement::ArmCut.ListenerCount(), 2);
}
