#include "flow/save_load_data.h"

#include <climits>
#include <optional>

#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene.h"
#include "flow/level_controller.h"

namespace halfway {
namespace {

constexpr int kCurrentLevelMarker = 999;

}  // namespace

engine::PrefsStore* SaveLoadData::Store() {
    engine::Scene* scene = engine::Scene::Active();
    return scene ? &scene->Prefs() : nullptr;
}

void SaveLoadData::SaveState(int overridingLevel) {
    engine::PrefsStore* store = Store();
    int level = overridingLevel == kCurrentLevelMarker ? LevelController::currentLevel : overridingLevel;
    if (overridingLevel == kCurrentLevelMarker && LevelController::currentLevel == completedLevel_ &&
        level < completionSaved_) {
        // An undo, a restart or a late timer after the hands met: the level
        // is done, and what its completion saved stands.
        level = completionSaved_;
    } else if (overridingLevel != kCurrentLevelMarker && overridingLevel == LevelController::currentLevel + 1) {
        completedLevel_ = LevelController::currentLevel;
        completionSaved_ = overridingLevel;
    }
    if (store != nullptr && store->HasKey(s_keySpeedrun)) level = 0;
    currentLevel = level;
    Save();
}

void SaveLoadData::Save() {
    engine::PrefsStore* store = Store();
    if (store == nullptr) return;
    store->SetInt(s_keyCurrentLevel, currentLevel);
    // The only write the game forces to disk at once; the store skips it
    // when the level is what it already holds.
    store->Save();
}

void SaveLoadData::Load() { Load(INT_MAX); }

void SaveLoadData::Load(int maxLevel) {
    engine::PrefsStore* store = Store();
    // A bad value (negative, past the list, not an int) is named in the log and read as no progress.
    currentLevel = store != nullptr ? store->CheckedInt(s_keyCurrentLevel, 0, maxLevel).value_or(0) : 0;
}

void SaveLoadData::LoadState() {
    Load();
    LevelController::currentLevel = currentLevel;
}

void SaveLoadData::LoadState(int levelCount) {
    Load(levelCount);
    LevelController::currentLevel = currentLevel;
}

void SaveLoadData::ClearSave() {
    if (engine::PrefsStore* store = Store()) store->SetInt(s_keyCurrentLevel, 0);
    currentLevel = 0;
    completedLevel_ = -1;
    Save();
}

void SaveLoadData::CompletedGame() { LevelController::hasCompletedGame = true; }

void SaveLoadData::LevelStarted() { completedLevel_ = -1; }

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

void SaveLoadData::ForgetLevelOutsideSpeedrun() {
    if (engine::PrefsStore* store = Store()) store->DeleteKey(s_keyLevelOutsideSpeedrun);
}

}  // namespace halfway
