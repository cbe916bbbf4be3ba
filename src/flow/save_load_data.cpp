#include "flow/save_load_data.h"

#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene.h"
#include "flow/level_controller.h"

namespace halfway {
namespace {

constexpr int kCurrentLevelMarker = 999;
constexpr const char* kSpeedrunKey = "spdrn";

}  // namespace

engine::PrefsStore* SaveLoadData::Store() {
    engine::Scene* scene = engine::Scene::Active();
    return scene ? &scene->Prefs() : nullptr;
}

void SaveLoadData::SaveState(int overridingLevel) {
    engine::PrefsStore* store = Store();
    int level = overridingLevel == kCurrentLevelMarker ? LevelController::currentLevel : overridingLevel;
    if (store != nullptr && store->HasKey(kSpeedrunKey)) level = 0;
    currentLevel = level;
    Save();
}

void SaveLoadData::Save() {
    engine::PrefsStore* store = Store();
    if (store == nullptr) return;
    store->SetInt(s_keyCurrentLevel, currentLevel);
    // The only write the game forces to disk at once.
    store->Save();
}

void SaveLoadData::Load() {
    engine::PrefsStore* store = Store();
    currentLevel = store != nullptr ? store->GetInt(s_keyCurrentLevel) : 0;
}

void SaveLoadData::LoadState() {
    Load();
    LevelController::currentLevel = currentLevel;
}

void SaveLoadData::ClearSave() {
    if (engine::PrefsStore* store = Store()) store->SetInt(s_keyCurrentLevel, 0);
    currentLevel = 0;
    Save();
}

void SaveLoadData::CompletedGame() { LevelController::hasCompletedGame = true; }

}  // namespace halfway
