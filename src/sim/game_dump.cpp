#include "sim/game_dump.h"

#include <cmath>

#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text_label.h"
#include "flow/level_checkbox.h"
#include "flow/level_controller.h"
#include "presentation/hide_show_rect_transform.h"
#include "scene/game_scene.h"
#include "speedrun/speed_runner.h"

namespace halfway::sim {
namespace {

using Json = nlohmann::json;

double Short(double v) { return std::round(v * 1e6) / 1e6; }

Json Prefs(const engine::PrefsStore& prefs) {
    Json out = Json::object();
    for (const auto& [key, type] : prefs.Keys()) {
        switch (type) {
            case engine::PrefsStore::Type::Int: out[key] = Json{{"int", prefs.GetInt(key)}}; break;
            case engine::PrefsStore::Type::Float: out[key] = Json{{"float", Short(prefs.GetFloat(key))}}; break;
            case engine::PrefsStore::Type::String: out[key] = Json{{"string", prefs.GetString(key)}}; break;
        }
    }
    return out;
}

}  // namespace

Json GameJson(const engine::Scene& scene) {
    Json game{
        {"currentLevel", LevelController::currentLevel},
        {"levelFullyLoaded", LevelController::levelFullyLoaded},
        {"controlsEnabled", LevelController::controlsEnabled},
        {"hasCompletedGame", LevelController::hasCompletedGame},
        {"speedRunning", SpeedRunner::speedRunning},
        {"totalRunTime", Short(SpeedRunner::totalRunTime)},
        {"prefs", Prefs(scene.Prefs())},
    };
    const auto flows = scene.FindComponents<LevelController>();
    const LevelController* flow = flows.empty() ? nullptr : flows.front();
    if (flow == nullptr) return game;

    game["canMoveToNextLevel"] = flow->canMoveToNextLevel;
    const engine::SceneObject* camera = flow->cameraTransform.Get();
    game["camera"] = camera ? Short(camera->LocalPosition().x) : 0.0;

    const std::pair<const char*, const Ref<HideShowRectTransform>*> panels[] = {
        {"titleScreen", &flow->titleScreen},
        {"successScreen", &flow->successScreen},
        {"pressButtonToContinueText", &flow->pressButtonToContinueText},
        {"levelTextHideShow", &flow->levelTextHideShow},
        {"versionStringText", &flow->versionStringText},
        {"controlTextWrapper", &flow->controlTextWrapper},
    };
    Json shown = Json::array();
    for (const auto& [name, panel] : panels) {
        if (const HideShowRectTransform* p = panel->Get(); p && p->IsShown()) shown.push_back(name);
    }
    game["shown"] = shown;

    const std::pair<const char*, const Ref<engine::TextLabel>*> labels[] = {
        {"levelText", &flow->levelText},
        {"pressButtonToContinueTextText", &flow->pressButtonToContinueTextText},
        {"titleScreenTitle", &flow->titleScreenTitle},
    };
    Json texts = Json::object();
    for (const auto& [name, label] : labels) {
        if (const engine::TextLabel* l = label->Get()) texts[name] = l->text;
    }
    game["texts"] = texts;

    Json ticks = Json::array();
    for (const Ref<LevelCheckbox>& box : flow->levelCheckboxes) ticks.push_back(box && box->Ticked());
    game["ticks"] = ticks;
    return game;
}

}  // namespace halfway::sim
