#include "app/web_state.h"

#include "board/level.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "flow/level_controller.h"
#include "flow/save_notice.h"
#include "hands/hand_movement.h"
#include "sim/game_dump.h"

namespace halfway::app {
namespace {

using Json = nlohmann::json;

// Where an object of the canvas is, in the page's CSS pixels, and whether it shows.
Json StickJson(const Ref<engine::SceneObject>& stick, float cssPerPixel, float canvasHeight) {
    const engine::SceneObject* object = stick.Get();
    const engine::RectTransform* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return nullptr;
    const engine::Rect r = rect->ScreenRect();
    // Screen rectangles grow up from the bottom; the page's grow down.
    return Json{{"x", r.x * cssPerPixel},
                {"y", (canvasHeight - r.y - r.height) * cssPerPixel},
                {"width", r.width * cssPerPixel},
                {"height", r.height * cssPerPixel},
                {"shown", object->ActiveInHierarchy()}};
}

Json HandJson(const Ref<HandMovement>& hand) {
    const HandMovement* h = hand.Get();
    if (!h) return nullptr;
    return Json{{"pos", Json::array({h->currentHandPos.x, h->currentHandPos.y})}, {"steps", h->posDirSteps.size()}};
}

std::string ScreenOf(const Json& game) {
    for (const auto& panel : game.value("shown", Json::array())) {
        if (panel == "titleScreen") return "title";
        if (panel == "successScreen") return "success";
    }
    return game.value("levelFullyLoaded", false) ? "level" : "between";
}

}  // namespace

nlohmann::json WebStateJson(const engine::Scene& scene, float cssPerPixel, float canvasHeight) {
    Json state = sim::GameJson(scene);
    state["screen"] = ScreenOf(state);
    const auto flows = scene.FindComponents<LevelController>();
    if (!flows.empty()) {
        state["sticks"] = Json{{"left", StickJson(flows.front()->LeftMove, cssPerPixel, canvasHeight)},
                               {"right", StickJson(flows.front()->RightMove, cssPerPixel, canvasHeight)}};
    }
    // The notice shown while this tab's progress is not saved, and its "play here".
    for (const SaveNotice* notice : scene.FindComponents<SaveNotice>()) {
        const engine::SceneObject* panel = notice->panel.Get();
        const engine::TextLabel* text = notice->text.Get();
        state["saveNotice"] = Json{{"shown", panel != nullptr && panel->ActiveInHierarchy()},
                                   {"text", text ? text->text : ""},
                                   {"playHere", StickJson(notice->playHere, cssPerPixel, canvasHeight)}};
    }
    for (const Level* level : scene.FindComponents<Level>()) {
        if (!level->IsActiveAndEnabled()) continue;
        state["hands"] = Json{{"left", HandJson(level->handLeft)}, {"right", HandJson(level->handRight)}};
        break;
    }
    return state;
}

}  // namespace halfway::app
