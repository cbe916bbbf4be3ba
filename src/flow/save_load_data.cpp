#include "flow/save_load_data.h"

#include <climits>
#include <optional>

#include "board/game_context.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene.h"

namespace halfway {
namespace {

constexpr int kCurrentLevelMarker = 999;

}  // namespace

void SaveLoadData::SaveState(engine::Scene& scene, int overridingLevel) {
    GameContext& game = GameContext::Of(scene);
    engine::PrefsStore* store = &scene.Prefs();
    int level = overridingLevel == kCurrentLevelMarker ? game.levelController.currentLevel : overridingLevel;
    if (overridingLevel == kCurrentLevelMarker &&
        game.levelController.currentLevel == game.saveLoadData.completedLevel &&
        level < game.saveLoadData.completionSaved) {
        // An undo, a restart or a late timer after the hands met: the level
        // is done, and what its completion saved stands.
        level = game.saveLoadData.completionSaved;
    } else if (overridingLevel != kCurrentLevelMarker && overridingLevel == game.levelController.currentLevel + 1) {
        game.saveLoadData.completedLevel = game.levelController.currentLevel;
        game.saveLoadData.completionSaved = overridingLevel;
    }
    if (store != nullptr && store->HasKey(s_keySpeedrun)) level = 0;
    game.saveLoadData.currentLevel = level;
    Save(scene);
}

void SaveLoadData::Save(engine::Scene& scene) {
    GameContext& game = GameContext::Of(scene);
    engine::PrefsStore* store = &scene.Prefs();
    if (store == nullptr) return;
    store->SetInt(s_keyCurrentLevel, game.saveLoadData.currentLevel);
    // The only write the game forces to disk at once; the store skips it
    // when the level is what it already holds.
    store->Save();
}

void SaveLoadData::Load(engine::Scene& scene) { Load(scene, INT_MAX); }

void SaveLoadData::Load(engine::Scene& scene, int maxLevel) {
    GameContext& game = GameContext::Of(scene);
    engine::PrefsStore* store = &scene.Prefs();
    // A bad value (negative, past the list, not an int) is named in the log and read as no progress.
    game.saveLoadData.currentLevel =
        store != nullptr ? store->CheckedInt(s_keyCurrentLevel, 0, maxLevel).value_or(0) : 0;
}

void SaveLoadData::LoadState(engine::Scene& scene) {
    GameContext& game = GameContext::Of(scene);
    Load(scene);
    game.levelController.currentLevel = game.saveLoadData.currentLevel;
}

void SaveLoadData::LoadState(engine::Scene& scene, int levelCount) {
    GameContext& game = GameContext::Of(scene);
    Load(scene, levelCount);
    game.levelController.currentLevel = game.saveLoadData.currentLevel;
}

void SaveLoadData::ClearSave(engine::Scene& scene) {
    GameContext& game = GameContext::Of(scene);
    if (engine::PrefsStore* store = &scene.Prefs()) store->SetInt(s_keyCurrentLevel, 0);
    game.saveLoadData.currentLevel = 0;
    game.saveLoadData.completedLevel = -1;
    Save(scene);
}

void SaveLoadData::CompletedGame(engine::Scene& scene) {
    GameContext::Of(scene).levelController.hasCompletedGame = true;
}

void SaveLoadData::LevelStarted(engine::Scene& scene) { GameContext::Of(scene).saveLoadData.completedLevel = -1; }

void SaveLoadData::SwitchSpeedrun(engine::PrefsStore& store, bool on) {
    if (on == store.HasKey(s_keySpeedrun)) return;
    if (on) {
        // Kept only when there is progress to keep; a level kept from an
        // earlier switch is not overwritten by the 0 speedrun saves.
        const int level = store.CheckedInt(s_keyCurrentLevel, 0, INT_MAX).value_or(0);
        if (level > 0) store.SetInt(s_keyLevelOutsideSpeedrun, level);
        store.SetInt(s_keySpeedrun, 1);
    } else {
        store.DeleteKey(s_keySpeedrun);
        if (const std::optional<int> kept = store.CheckedInt(s_keyLevelOutsideSpeedrun, 0, INT_MAX)) {
            store.SetInt(s_keyCurrentLevel, *kept);
        }
        store.DeleteKey(s_keyLevelOutsideSpeedrun);
    }
    store.Save();
}

namespace {

// Lives as long as the scene's services, so it outlasts every level.
struct RulesListener {
    engine::Scene* scene = nullptr;
    void OnSaveCurrentLevel() { SaveLoadData::SaveState(*scene, kCurrentLevelMarker); }
};

}  // namespace

void SaveLoadData::ListenToRules(engine::Scene& scene) {
    RulesListener& listener = scene.Service<RulesListener>();
    if (listener.scene != nullptr) return;
    listener.scene = &scene;
    GameContext::Of(scene).stepStack.SaveCurrentLevel.Subscribe<&RulesListener::OnSaveCurrentLevel>(&listener);
}

void SaveLoadData::ForgetLevelOutsideSpeedrun(engine::Scene& scene) {
    if (engine::PrefsStore* store = &scene.Prefs()) store->DeleteKey(s_keyLevelOutsideSpeedrun);
}

}  // namespace halfway
