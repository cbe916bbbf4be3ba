/*
 * Turns a scene into one JSON object describing the state of the game. GameJson starts with values
 * from the scene's GameContext and its preferences, then adds what the first LevelController
 * refers to, and passes the scene to MenuJson and AudioJson for their own sub-objects. What the
 * scene lacks is left out or written as an empty, false or zero value. Fractional numbers go
 * through Short. Json objects sort their keys, so the order of insertion does not show, while
 * arrays keep the order they are filled in.
 */
#include "sim/game_dump.h"

#include <cmath>

#include "audio/audio_manager.h"
#include "board/game_context.h"
#include "engine/audio/audio_source.h"
#include "engine/headless/recording_audio_output.h"
#include "engine/input/control_names.h"
#include "engine/input/input_action.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"
#include "flow/level_checkbox.h"
#include "flow/level_controller.h"
#include "input/generic_pause_menu_controller.h"
#include "input/pause_menu.h"
#include "input/rebind_element.h"
#include "presentation/hide_show_rect_transform.h"
#include "setup/game_scene.h"
#include "speedrun/speed_runner.h"

namespace halfway::sim {
namespace {

using Json = nlohmann::json;

// Rounds to six decimals, which hides the tail a float shows once widened to double: 0.1f arrives
// as 0.10000000149 and leaves as 0.1.
double Short(double v) { return std::round(v * 1e6) / 1e6; }

// Wraps each value in an object named after its stored type, so an int 1 and a float 1 stay
// distinct: {"int": 1} against {"float": 1.0}.
Json Prefs(const engine::PrefsStore& prefs) {
    Json out = Json::object();
    for (const auto& [key, type] : prefs.Keys()) {
        switch (type) {
            case engine::PrefsStore::Type::Int:
                out[key] = Json{{"int", prefs.GetInt(key)}};
                break;
            case engine::PrefsStore::Type::Float:
                out[key] = Json{{"float", Short(prefs.GetFloat(key))}};
                break;
            case engine::PrefsStore::Type::String:
                out[key] = Json{{"string", prefs.GetString(key)}};
                break;
        }
    }
    return out;
}

// The pause menu as a player sees it: open or not, the selected control,
// every button with its label and whether it can be pressed, the sliders,
// and the bindings' readable names.
Json MenuJson(const engine::Scene& scene) {
    Json menu = Json::object();
    const auto menus = scene.FindComponents<PauseMenu>();
    // Only the first menu found is described. With none, the result is just "open" as false and
    // "selected".
    menu["open"] = !menus.empty() && menus.front()->IsOpen();
    const engine::SceneObject* selected = scene.Events().Selected();
    menu["selected"] = selected ? selected->Name() : "";
    if (menus.empty()) return menu;
    const engine::SceneObject* root = menus.front()->menuPanel.Get();
    if (root == nullptr) return menu;
    Json buttons = Json::object();
    for (const engine::Button* b : root->GetComponentsInChildren<engine::Button>()) {
        const engine::TextLabel* label = b->Owner().GetComponentInChildren<engine::TextLabel>();
        // Keyed by object name, so of two buttons with the same name the later one stays. A button
        // without a label gets an empty text.
        buttons[b->Owner().Name()] = Json{{"label", label ? label->text : ""},
                                          {"interactable", b->interactable},
                                          {"shown", b->Owner().ActiveInHierarchy()}};
    }
    menu["buttons"] = buttons;
    Json sliders = Json::object();
    for (const engine::Slider* s : root->GetComponentsInChildren<engine::Slider>())
        sliders[s->Owner().Name()] = Short(s->value);
    menu["sliders"] = sliders;
    Json bindings = Json::object();
    for (const RebindElement* r : root->GetComponentsInChildren<RebindElement>()) {
        const engine::InputAction* action = r->inputAction.Get();
        // A row with no action has no name to be keyed by.
        if (!action) continue;
        Json names = Json::array();
        for (const auto& b : action->Bindings())
            names.push_back(engine::ReadableControlName(b.EffectivePath(), engine::NameStyle::OmitDevice));
        // One array per action, a name for each binding in binding order, so an action with two
        // bindings gives two entries.
        bindings[action->Name()] = names;
    }
    menu["bindings"] = bindings;
    menu["deadzone"] = Short(GameContext::Of(scene).genericPauseMenuController.deadzone);
    menu["menuIsOpen"] = GameContext::Of(scene).genericPauseMenuController.menuIsOpen;
    return menu;
}

// The music's volume and the mute, and what the headless output heard.
Json AudioJson(const engine::Scene& scene) {
    Json audio = Json::object();
    const auto managers = scene.FindComponents<AudioManager>();
    if (!managers.empty()) {
        const AudioManager& m = *managers.front();
        audio["muted"] = m.mutedByPlayer;
        if (const engine::AudioSource* music = m.musicSource.Get()) audio["music"] = Short(music->volume);
    }
    // The cast gives null for an output of another type, and then "played" is missing rather than
    // an empty list, which would mean nothing was played.
    if (const auto* rec = dynamic_cast<const engine::RecordingAudioOutput*>(&scene.Audio())) {
        Json played = Json::array();
        for (const auto& v : rec->Voices()) played.push_back(v.clip);
        audio["played"] = played;
    }
    return audio;
}

}  // namespace

Json GameJson(const engine::Scene& scene) {
    Json game{
        {"currentLevel", GameContext::Of(scene).levelController.currentLevel},
        {"levelFullyLoaded", GameContext::Of(scene).levelController.levelFullyLoaded},
        {"controlsEnabled", GameContext::Of(scene).levelController.controlsEnabled},
        {"hasCompletedGame", GameContext::Of(scene).levelController.hasCompletedGame},
        {"speedRunning", GameContext::Of(scene).speedRunner.speedRunning},
        {"totalRunTime", Short(GameContext::Of(scene).speedRunner.totalRunTime)},
        {"prefs", Prefs(scene.Prefs())},
    };
    // Without a LevelController the dump ends here with the seven keys above, and has no "menu" or
    // "audio" either.
    const auto flows = scene.FindComponents<LevelController>();
    const LevelController* flow = flows.empty() ? nullptr : flows.front();
    if (flow == nullptr) return game;

    game["canMoveToNextLevel"] = flow->canMoveToNextLevel;
    const engine::SceneObject* camera = flow->cameraTransform.Get();
    // A missing camera reads as 0.0, the same as a camera at x 0.
    game["camera"] = camera ? Short(camera->LocalPosition().x) : 0.0;

    // Pairs each dump name with the address of its Ref, so the loop below resolves the Refs one by
    // one. The order here is the order of names in "shown".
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
        // A panel that is gone is treated like a hidden one: its name is not listed.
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
        // A missing label leaves no key, while a label with empty text keeps its key.
        if (const engine::TextLabel* l = label->Get()) texts[name] = l->text;
    }
    game["texts"] = texts;

    game["menu"] = MenuJson(scene);
    game["audio"] = AudioJson(scene);

    Json ticks = Json::array();
    // An empty Ref still adds false, so entry i keeps matching levelCheckboxes[i].
    for (const Ref<LevelCheckbox>& box : flow->levelCheckboxes) ticks.push_back(box && box->Ticked());
    game["ticks"] = ticks;
    return game;
}

}  // namespace halfway::sim
