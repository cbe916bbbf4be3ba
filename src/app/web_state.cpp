/*
 * Gathers one JSON snapshot of the running scene for the page. WebStateJson starts from the dump
 * that sim::GameJson makes, has ScreenOf reduce its panels to one screen name, then adds a key for
 * each part of the scene it finds: sticks, save notice, editor, controls and hands. Positions pass
 * through the helpers here, which scale canvas pixels to CSS pixels and turn y over, so each
 * caller must hand on the same scale and canvas height. A part whose component is not in the scene
 * leaves its key out.
 */
#include "app/web_state.h"

#include "board/level.h"
#include "editor/editor_camera.h"
#include "editor/editor_status.h"
#include "engine/render/camera.h"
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
    // A missing object or one without a RectTransform becomes JSON null, which a reader can tell
    // apart from a control that exists but has "shown" false.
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

// Only the number of queued steps is written, not the steps themselves; a reference to no hand
// gives JSON null.
Json HandJson(const Ref<HandMovement>& hand) {
    const HandMovement* h = hand.Get();
    if (!h) return nullptr;
    return Json{{"pos", Json::array({h->currentHandPos.x, h->currentHandPos.y})}, {"steps", h->posDirSteps.size()}};
}

// The top edge is what is left of the canvas above the rectangle: with a height of 1000, a
// rectangle at y 100 that is 200 tall has its top at 700, or 350 at half a CSS pixel per canvas
// pixel. There is no "shown" here because the caller passes only active objects.
Json RectJson(const engine::Rect& r, float cssPerPixel, float canvasHeight) {
    return Json{{"x", r.x * cssPerPixel},
                {"y", (canvasHeight - r.y - r.height) * cssPerPixel},
                {"width", r.width * cssPerPixel},
                {"height", r.height * cssPerPixel}};
}

// These must match the scene objects' names exactly. An object that is renamed just drops out of
// "controls", with no error.
constexpr const char* kTappable[] = {"EditorButton", "Tool left-base", "Tool right-base", "Tool wall",
                                     "LeftTurn",     "RightTurn",      "Action Play",     "Action Copy",
                                     "Action Watch", "BackToEditor",   "EditACopy",       "ToTheGame",
                                     "LeftStick",    "RightStick",     "Solved"};

// The editor's document and proof, and where its cells are on the page.
Json EditorJson(const engine::Scene& scene, const editor::EditorContext& c, float cssPerPixel, float canvasHeight) {
    const editor::Document& doc = c.editor.Doc();
    Json out{{"name", doc.name},
             {"width", doc.width},
             {"height", doc.height},
             {"proof", c.proof.Status()},
             {"proven", c.proof.GetState() == editor::LevelProof::State::Solvable},
             {"message", c.message},
             {"revision", c.editor.Revision()}};
    // Without an editor camera there is no mapping to the page, so "cells" is left out while the
    // document's own fields are still written.
    if (const auto cams = scene.FindComponents<editor::EditorCamera>(); !cams.empty()) {
        const engine::Camera* camera = cams.front()->Owner().GetComponent<engine::Camera>();
        // Two points one world unit apart give the size of a cell. If they land at x 40 and 104
        // with half a CSS pixel per canvas pixel, the size is 32. Only x is measured, so cells are
        // taken to be square.
        const Vec2 origin = camera->WorldToUi({0.0f, 0.0f});
        const Vec2 one = camera->WorldToUi({1.0f, 1.0f});
        // Cell (0, 0)'s top-left corner and a cell's size, in CSS pixels from the canvas's top-left.
        out["cells"] = Json{{"x", origin.x * cssPerPixel},
                            {"y", (canvasHeight - origin.y) * cssPerPixel},
                            {"size", (one.x - origin.x) * cssPerPixel}};
    }
    return out;
}

// A panel outranks the loaded flag, so a level behind the success screen still reads "success".
// The defaults let a dump without these keys fall through to "between".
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
        // Every notice writes the same key, so with several the last one found is what the page
        // reads.
        const engine::SceneObject* panel = notice->panel.Get();
        const engine::TextLabel* text = notice->text.Get();
        state["saveNotice"] = Json{{"shown", panel != nullptr && panel->ActiveInHierarchy()},
                                   {"text", text ? text->text : ""},
                                   {"playHere", StickJson(notice->playHere, cssPerPixel, canvasHeight)}};
    }
    if (const auto editors = scene.FindComponents<editor::EditorStatus>(); !editors.empty())
        state["editor"] = EditorJson(scene, *editors.front()->context, cssPerPixel, canvasHeight);
    // The named controls a page test taps, where they are shown.
    Json rects = Json::object();
    // A control that is absent or inactive gets no entry, so finding a name here means it is
    // showing. Starting from an empty object keeps "controls" an object even when nothing is.
    for (const char* name : kTappable) {
        const engine::SceneObject* o = scene.Find(name);
        const engine::RectTransform* r = o ? o->GetComponent<engine::RectTransform>() : nullptr;
        if (r && o->ActiveInHierarchy()) rects[name] = RectJson(r->ScreenRect(), cssPerPixel, canvasHeight);
    }
    state["controls"] = rects;
    // Inactive levels are passed over and the first active one supplies both hands; with none
    // active there is no "hands" key.
    for (const Level* level : scene.FindComponents<Level>()) {
        if (!level->IsActiveAndEnabled()) continue;
        state["hands"] = Json{{"left", HandJson(level->handLeft)}, {"right", HandJson(level->handRight)}};
        break;
    }
    return state;
}

}  // namespace halfway::app
