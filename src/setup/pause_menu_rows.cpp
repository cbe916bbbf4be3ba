#include "setup/pause_menu_rows.h"

#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "audio/volume_managers.h"
#include "audio/volume_slider_binding.h"
#include "board/game_context.h"
#include "common/game_colors.h"
#include "common/pref_keys.h"
#include "editor/editor_entry.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/interactable_when.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"
#include "flow/hint_giver.h"
#include "flow/level_controller.h"
#include "flow/quit_game.h"
#include "flow/save_load_data.h"
#include "input/binding_hint.h"
#include "input/game_controls.h"
#include "input/generic_pause_menu_controller.h"
#include "input/pause_menu.h"
#include "presentation/background_animation_controller.h"
#include "presentation/global_particle_spawner.h"
#include "presentation/haptic_feedback.h"
#include "presentation/hide_show_rect_transform.h"
#include "setup/game_audio.h"
#include "setup/menu_grid.h"
#include "setup/ui_widgets.h"

namespace halfway {
namespace {

using engine::Button;
using engine::Vec2;
using ui::On;

constexpr Vec2 kButton = ui::kMenuButton;
constexpr Vec2 kSliderSize{820.0f, 50.0f};
constexpr float kDeadZoneMin = 0.05f;
constexpr float kDeadZoneMax = 0.9f;

// Speedrun mode is on while the store holds "spdrn"; switching it reloads
// the scene so every part starts in the new mode. The normal progress is
// kept aside meanwhile, so nothing is lost and no second press is asked.
void SwitchSpeedrun(engine::Scene& scene) {
    engine::PrefsStore& prefs = scene.Prefs();
    SaveLoadData::SwitchSpeedrun(prefs, !prefs.HasKey(prefkeys::kSpeedrun));
    GameContext::Of(scene).genericPauseMenuController.menuIsOpen = false;
    scene.RequestReload();
}

const char* ParticlesLabel(bool off) { return off ? "particles: off" : "particles: on"; }

// The door and cut puffs come from the particle spawner: with particles off
// it hears no requests.
void ApplyParticles(engine::Scene& scene, bool off) {
    for (GlobalParticleSpawner* spawner : scene.FindComponents<GlobalParticleSpawner>()) spawner->SetEnabled(!off);
}

// Particle effects are off while the store holds "particlesDisabled"; the
// flow reads the key when it starts, so it is told at once as well.
void SwitchParticles(engine::Scene& scene, LevelController* flow, engine::TextLabel* label) {
    engine::PrefsStore& prefs = scene.Prefs();
    const std::string key = flow ? flow->particlesDisabledPrefKey : std::string(prefkeys::kParticlesDisabled);
    const bool off = !prefs.HasKey(key);
    if (off)
        prefs.SetInt(key, 1);
    else
        prefs.DeleteKey(key);
    if (flow) {
        flow->particlesDisabled = off;
        if (off) flow->TurnOffParticles();
    }
    ApplyParticles(scene, off);
    if (label) label->text = ParticlesLabel(off);
}

const char* HideControlsLabel(const engine::Scene& scene) {
    return GameContext::Of(scene).levelController.controlsCurrentlyVisible ? "hide controls" : "show controls";
}

// Absent rows are not made; hidden ones are made, kept inactive and left out
// of the navigation.
enum class Presence { Shown, Hidden, Absent };

// One control of the menu. A row is a button unless it has a slider's wiring.
struct MenuRow {
    const char* name;  // the control's object name
    ui::GridPlace place;
    const char* text = "";                               // its label or caption, unless
    std::string (*labelOf)(const MenuParts&) = nullptr;  // it depends on the game
    void (*button)(MenuParts&, Button&) = nullptr;
    void (*slider)(MenuParts&, engine::Slider&) = nullptr;
    float min = 0.0f;  // a slider's range and first value
    float max = 1.0f;
    float value = 0.0f;
    float (*valueOf)(const MenuParts&) = nullptr;  // for a first value that depends on the game
    float height = kButton.y;
    Presence (*presence)(const MenuParts&) = nullptr;  // null: always shown
};

// The mute button, and the mute hints that name the mute control of the
// device in use: on it and under the title.
void WireMute(MenuParts& m, Button& mute) {
    if (!m.audio.audioManager) return;
    AudioManager& audio = *m.audio.audioManager;
    mute.onClick.AddListener(On(audio, &AudioManager::OnMuteToggle));
    auto muted = [a = Ref<AudioManager>(audio)] { return a && a->mutedByPlayer; };
    auto hint = [&](engine::TextLabel& label, BindingHint::Kind kind) {
        BindingHint& h = label.Owner().AddComponent<BindingHint>();
        h.kind = kind;
        h.label = &label;
        h.muted = muted;
        label.text = h.Compose();
    };
    hint(ui::ButtonLabel(mute), BindingHint::Kind::MuteButton);
    if (HideShowRectTransform* titlePanel = m.flow.titleScreen.Get()) {
        engine::RectTransform& rect =
            ui::MakeRect(m.scene, titlePanel->Owner(), "MuteHint", ui::kBottomCenter, {0, 14}, {600, 34});
        hint(ui::AddText(rect, "", ui::type::kCaption, colors::kTextDim), BindingHint::Kind::TitleMute);
    }
    if (engine::SceneObject* host = m.scene.Find("GameControls")) {
        if (GameControls* controls = host->GetComponent<GameControls>())
            controls->onMute = On(audio, &AudioManager::OnMuteToggle);
    }
}

using Column = ui::MenuColumn;

// Three columns of buttons, the sliders, the display switches, then quit
// with the device's extras beside it.
const MenuRow kMenuRows[] = {
    {.name = "Resume",
     .place = {0, 0, Column::Left},
     .text = "resume",
     .button = [](MenuParts& m, Button& b) { b.onClick.AddListener(On(m.menu, &PauseMenu::Close)); }},
    {.name = "KeyBindings",
     .place = {0, 0, Column::Centre},
     .text = "key bindings",
     .button =
         [](MenuParts& m, Button& b) {
             b.onClick.AddListener(On(m.controller, &GenericPauseMenuController::OpenKeyBindings));
         }},
    {.name = "Mute", .place = {0, 0, Column::Right}, .text = "mute: M", .button = WireMute},
    {.name = "SpeedrunMode",
     .place = {0, 1, Column::Left},
     .labelOf = [](const MenuParts& m) -> std::string {
         return m.scene.Prefs().HasKey(prefkeys::kSpeedrun) ? "speedrun mode: on" : "speedrun mode: off";
     },
     .button =
         [](MenuParts& m, Button& b) {
             b.onClick.AddListener([s = &m.scene] { SwitchSpeedrun(*s); });
             m.controller.speedrunModeButton = &b;
         }},
    // Taller: its locked label runs to two lines.
    {.name = "LevelSelectButton",
     .place = {0, 1, Column::Centre},
     .text = "level select",
     .button =
         [](MenuParts& m, Button& b) {
             b.onClick.AddListener(On(m.menu, &PauseMenu::OpenLevelSelect));
             m.controller.levelSelectButton = &b.Owner();
             m.menu.levelSelectButton = &b.Owner();
         },
     .height = 76.0f},
    {.name = "FullScreen",
     .place = {0, 1, Column::Right},
     .text = "full screen",
     .button =
         [](MenuParts& m, Button& b) {
             b.onClick.AddListener(On(m.flow, &LevelController::FullscreenToggle));
             m.controller.fullScreenButton = &b;
         }},
    {.name = "SkipLevel",
     .place = {0, 2, Column::Left},
     .text = "skip level",
     .button =
         [](MenuParts& m, Button& b) {
             b.onClick.AddListener([menu = Ref<PauseMenu>(m.menu), f = Ref<LevelController>(m.flow)] {
                 if (menu) menu->Close();
                 if (f) f->SkipLevel();
             });
             m.controller.skipLevelButton = &b.Owner();
             m.controller.skipLevelButtonWebGL = &b.Owner();
             // Until the flow says otherwise, it may not be pressed.
             b.interactable = false;
         }},
    {.name = "HideControls",
     .place = {0, 2, Column::Centre},
     .labelOf = [](const MenuParts& m) -> std::string { return HideControlsLabel(m.scene); },
     .button =
         [](MenuParts& m, Button& b) {
             b.onClick.AddListener(On(m.flow, &LevelController::ToggleInfoStuff));
             b.onClick.AddListener([label = Ref<engine::TextLabel>(ui::ButtonLabel(b)), s = &m.scene] {
                 if (label) label->text = HideControlsLabel(*s);
             });
             m.controller.hideControlsButton = &b;
         }},
    {.name = "DeleteSave",
     .place = {0, 2, Column::Right},
     .text = "delete save data",
     .button =
         [](MenuParts& m, Button& b) {
             b.onClick.AddListener(On(m.quit, &QuitGame::RestartTheGame));
             m.quit.restartGameText = &ui::ButtonLabel(b);
             m.quit.restartGameTextWebGL = &ui::ButtonLabel(b);
         }},
    {.name = "MasterVolume",
     .place = {1, 3, Column::Wide},
     .text = "volume",
     .slider =
         [](MenuParts& m, engine::Slider& s) {
             if (m.audio.globalVolume) BindVolumeSlider(*m.audio.globalVolume, s);
         },
     .value = 0.8f},
    {.name = "MusicVolume",
     .place = {1, 4, Column::Wide},
     .text = "music",
     .slider =
         [](MenuParts& m, engine::Slider& s) {
             if (m.audio.musicVolume) BindVolumeSlider(*m.audio.musicVolume, s);
         },
     .value = 0.8f},
    {.name = "EffectsVolume",
     .place = {1, 5, Column::Wide},
     .text = "effects",
     .slider =
         [](MenuParts& m, engine::Slider& s) {
             if (m.audio.effectsVolume) BindVolumeSlider(*m.audio.effectsVolume, s);
         },
     .value = 0.7f},
    // Above 0: a stick at rest always drifts a little.
    {.name = "DeadZone",
     .place = {1, 6, Column::Wide},
     .text = "stick dead zone",
     .slider =
         [](MenuParts& m, engine::Slider& s) {
             s.onValueChanged.AddListener([c = Ref<GenericPauseMenuController>(m.controller)](float v) {
                 if (c) c->SetControllerDeadZone(v);
             });
         },
     .min = kDeadZoneMin,
     .max = kDeadZoneMax,
     .valueOf = [](const MenuParts& m) { return GameContext::Of(m.scene).genericPauseMenuController.deadzone; }},
    {.name = "Hint",
     .place = {2, 7, Column::Left},
     .text = "hint",
     .button =
         [](MenuParts& m, Button& b) {
             b.onClick.AddListener([menu = Ref<PauseMenu>(m.menu), h = Ref<HintGiver>(m.hint)] {
                 if (menu) menu->Close();
                 if (h) h->ShowHint();
             });
             b.Owner().AddComponent<engine::InteractableWhen>().when = [h = Ref<HintGiver>(m.hint)] {
                 return h && h->Available();
             };
         }},
    // Read from the store: the flow has not read its key yet.
    {.name = "Particles",
     .place = {2, 7, Column::Centre},
     .labelOf = [](const MenuParts& m) -> std::string {
         return ParticlesLabel(m.scene.Prefs().HasKey(m.flow.particlesDisabledPrefKey));
     },
     .button =
         [](MenuParts& m, Button& b) {
             ApplyParticles(m.scene, m.scene.Prefs().HasKey(m.flow.particlesDisabledPrefKey));
             b.onClick.AddListener(
                 [s = &m.scene, f = Ref<LevelController>(m.flow), label = Ref<engine::TextLabel>(ui::ButtonLabel(b))] {
                     SwitchParticles(*s, f.Get(), label.Get());
                 });
         }},
    {.name = "BackgroundMotion",
     .place = {2, 7, Column::Right},
     .labelOf = [](const MenuParts& m) -> std::string {
         return m.scene.Prefs().HasKey(m.backdrop.playerPrefKey) ? "background: still" : "background: moving";
     },
     .button =
         [](MenuParts& m, Button& b) {
             b.onClick.AddListener([bg = Ref<BackgroundAnimationController>(m.backdrop),
                                    label = Ref<engine::TextLabel>(ui::ButtonLabel(b))] {
                 if (!bg) return;
                 bg->ToggleBackgroundAnimation();
                 if (label) label->text = bg->backgroundAnimsDisabled ? "background: still" : "background: moving";
             });
         }},
    // The level editor, beside quit, where the game has it.
    {.name = "Editor",
     .place = {3, 8, Column::Left},
     .text = "editor",
     .button =
         [](MenuParts& m, Button& b) {
             b.onClick.AddListener([s = &m.scene, menu = Ref<PauseMenu>(m.menu)] {
                 if (menu) menu->Close();
                 editor::EditorOpener()(*s);
             });
         },
     .presence = [](const MenuParts&) { return editor::EditorOpener() ? Presence::Shown : Presence::Absent; }},
    // A web page cannot close its tab: there the menu has no quit button.
    {.name = "Quit",
     .place = {3, 8, Column::Centre},
     .text = "quit",
     .button = [](MenuParts& m, Button& b) { b.onClick.AddListener(On(m.quit, &QuitGame::QuitTheGameAlready)); },
     .presence = [](const MenuParts& m) { return m.inBrowser ? Presence::Hidden : Presence::Shown; }},
    // Where the device can vibrate: off while the store holds its key.
    {.name = "Vibration",
     .place = {3, 8, Column::Right, true},
     .labelOf = [](const MenuParts& m) -> std::string {
         return m.haptics->Disabled() ? "vibration: off" : "vibration: on";
     },
     .button =
         [](MenuParts& m, Button& b) {
             b.onClick.AddListener(
                 [h = Ref<HapticFeedback>(*m.haptics), label = Ref<engine::TextLabel>(ui::ButtonLabel(b))] {
                     if (!h) return;
                     h->ToggleVibration();
                     if (label) label->text = h->Disabled() ? "vibration: off" : "vibration: on";
                 });
         },
     .presence = [](const MenuParts& m) { return m.haptics ? Presence::Shown : Presence::Absent; }},
};

constexpr ui::GridSpacing kMenuSpacing{
    .top = 270.0f, .column = 290.0f, .buttonPitch = 70.0f, .widePitch = 60.0f, .sectionPitch = 80.0f};

}  // namespace

// Absent rows are skipped before the layout, so the grid is made of what the
// player can see (and the hidden quit, which keeps its place).
Button& BuildMenuRows(MenuParts& parts, engine::SceneObject& body) {
    std::vector<const MenuRow*> rows;
    std::vector<ui::GridPlace> places;
    for (const MenuRow& row : kMenuRows) {
        const Presence presence = row.presence ? row.presence(parts) : Presence::Shown;
        if (presence == Presence::Absent) continue;
        rows.push_back(&row);
        places.push_back(row.place);
        places.back().shown = presence == Presence::Shown;
    }
    const std::vector<ui::GridCell> cells = ui::LayOutGrid(places, kMenuSpacing);
    std::vector<engine::Selectable*> made;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const MenuRow& row = *rows[i];
        const std::string label = row.labelOf ? row.labelOf(parts) : std::string(row.text);
        if (row.slider) {
            engine::Slider& s = ui::MakeSlider(parts.scene, body, row.name, label, cells[i].at, kSliderSize, row.min,
                                               row.max, row.valueOf ? row.valueOf(parts) : row.value);
            row.slider(parts, s);
            made.push_back(&s);
        } else {
            Button& b = ui::MakeButton(parts.scene, body, row.name, label, cells[i].at, {kButton.x, row.height}, {});
            if (row.button) row.button(parts, b);
            made.push_back(&b);
        }
    }
    auto at = [&](int index) { return index < 0 ? nullptr : made[static_cast<std::size_t>(index)]; };
    for (std::size_t i = 0; i < made.size(); ++i) {
        const ui::GridCell& c = cells[i];
        ui::Link(*made[i], at(c.up), at(c.down), at(c.left), at(c.right));
        if (!places[i].shown) made[i]->Owner().SetActive(false);
    }
    return *static_cast<Button*>(made.front());
}

}  // namespace halfway
