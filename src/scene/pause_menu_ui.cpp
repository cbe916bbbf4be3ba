/*
 * Builds the pause menu as an object tree under one canvas and wires its buttons, sliders and
 * panels to the flow, audio, hint and background components passed in. Widgets are made first,
 * then linked to explicit neighbours for navigation without a pointer, then handed to the
 * controllers that open, close and enable them. Click handlers hold Refs and test them when they
 * run. The menu root is switched off at the end, while the menu button and the touch buttons stand
 * outside it. Other objects are looked up once, during the build, so they must already exist.
 */
#include "scene/pause_menu_ui.h"

#include <string>

#include "engine/input/input_action.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/click_target.h"
#include "engine/ui/image.h"
#include "engine/ui/interactable_when.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_navigator.h"
#include "audio/audio_manager.h"
#include "audio/volume_managers.h"
#include "audio/volume_slider_binding.h"
#include "flow/level_controller.h"
#include "flow/hint_giver.h"
#include "flow/quit_game.h"
#include "input/game_controls.h"
#include "input/generic_pause_menu_controller.h"
#include "input/keybinding_ui_manager.h"
#include "input/pause_menu.h"
#include "input/pause_when_hidden.h"
#include "input/rebind_element.h"
#include "input/virtual_press_button.h"
#include "presentation/background_animation_controller.h"
#include "presentation/game_colors.h"
#include "presentation/haptic_feedback.h"
#include "presentation/hide_show_rect_transform.h"
#include "scene/game_audio.h"
#include "scene/game_scene.h"
#include "scene/ui_widgets.h"

namespace halfway {
namespace {

using engine::Button;
using engine::Vec2;

// The upper button rows are 70 apart, which leaves 14 between buttons of this height.
constexpr Vec2 kButton{270.0f, 56.0f};
// Distance between column centres; with buttons 270 wide the gap is 20.
constexpr float kColumn = 290.0f;

// Wraps a component's method as a click handler. The Ref is tested at each call, so the handler
// does nothing once it is empty.
template <typename T>
std::function<void()> On(T& component, void (T::*method)()) {
    return [ref = Ref<T>(component), method] {
        if (T* c = ref.Get()) (c->*method)();
    };
}

// Speedrun mode is on while the store holds "spdrn"; switching it reloads
// the scene so every part starts in the new mode.
void SwitchSpeedrun(engine::Scene& scene) {
    engine::PrefsStore& prefs = scene.Prefs();
    // Only the presence of the key counts, not its value, so switching off means deleting it.
    if (prefs.HasKey("spdrn")) prefs.DeleteKey("spdrn");
    else prefs.SetInt("spdrn", 1);
    prefs.Save();
    // This flag is static and would outlive the reload, leaving the new scene with a menu marked
    // as open.
    GenericPauseMenuController::menuIsOpen = false;
    scene.RequestReload();
}

// Particle effects are off while the store holds "particlesDisabled"; the
// flow reads the key when it starts, so it is told at once as well.
void SwitchParticles(engine::Scene& scene, LevelController* flow, engine::TextLabel* label) {
    engine::PrefsStore& prefs = scene.Prefs();
    const std::string key = flow ? flow->particlesDisabledPrefKey : "particlesDisabled";
    // This is the state being switched to: no key means the effects are on now, so they go off and
    // the key is written.
    const bool off = !prefs.HasKey(key);
    if (off) prefs.SetInt(key, 1);
    else prefs.DeleteKey(key);
    // Switching off also stops what is there through TurnOffParticles; switching on only clears
    // the flag.
    if (flow) {
        flow->particlesDisabled = off;
        if (off) flow->TurnOffParticles();
    }
    if (label) label->text = off ? "particles: off" : "particles: on";
}

// The vibration switch, where the device can vibrate (null elsewhere): the
// key "vibrationDisabled" is stored while it is off.
Button* MakeVibrationSwitch(engine::Scene& scene, engine::SceneObject& body, float x) {
    engine::SceneObject* host = scene.Find("HapticFeedback");
    HapticFeedback* haptics = host ? host->GetComponent<HapticFeedback>() : nullptr;
    // Null tells the caller that no button was made, so it must test the result before linking it.
    if (!haptics || !haptics->Available()) return nullptr;
    Button& button = ui::MakeButton(scene, body, "Vibration", haptics->Disabled() ? "vibration: off" : "vibration: on",
                                    {x, -290}, kButton, {});
    // Added after the button is made because the handler needs the button's own label. The caption
    // is read back from the component after the toggle, so it shows the state actually reached.
    button.onClick.AddListener([h = Ref<HapticFeedback>(*haptics), label = Ref<engine::TextLabel>(ui::ButtonLabel(button))] {
        if (!h) return;
        h->ToggleVibration();
        if (label) label->text = h->Disabled() ? "vibration: off" : "vibration: on";
    });
    return &button;
}

// One row of the key-bindings panel per rebindable control.
void MakeBindingRows(engine::Scene& scene, engine::SceneObject& panel, KeybindingUIManager& overlay,
                     std::vector<Button*>& firsts, Button*& back) {
    // The first string of each pair is the name used to look the action up in GameControls, so it
    // has to match there; it also forms the names of the row's objects. The second is just the
    // caption.
    static constexpr std::pair<std::string_view, const char*> kRows[] = {
        {"LeftUp", "left hand up"},     {"LeftDown", "left hand down"},   {"LeftLeft", "left hand left"},
        {"LeftRight", "left hand right"}, {"RightUp", "right hand up"},   {"RightDown", "right hand down"},
        {"RightLeft", "right hand left"}, {"RightRight", "right hand right"}, {"Undo", "undo"},
        {"Restart", "restart"},         {"Mute", "mute"},                 {"Menu", "menu"}};
    engine::SceneObject* host = scene.Find("GameControls");
    GameControls* controls = host ? host->GetComponent<GameControls>() : nullptr;
    std::vector<std::array<Button*, 4>> grid;
    // Rows step down by 42 from 250, so the twelfth lies at -212. After the loop y is -254, and
    // the back button lands at -270.
    float y = 250.0f;
    for (const auto& [action, caption] : kRows) {
        engine::RectTransform& label = ui::MakeRect(scene, panel, std::string(action) + "Caption", ui::kCenter,
                                                    {-300.0f, y}, {240.0f, 38.0f});
        ui::AddText(label, caption, 22.0f, colors::kText, engine::TextAlignment::MiddleLeft);
        RebindElement& row = label.Owner().AddComponent<RebindElement>();
        // Without GameControls the rows are still built, each with a null action.
        row.inputAction = controls ? controls->Action(action) : nullptr;
        row.keybindingUIManager = &overlay;
        std::array<Button*, 4> cells{};
        for (int slot = 0; slot < 2; ++slot) {
            // The two slots are centred at -40 and 230. A capture button is 200 wide and its reset
            // sits 128 to the right, so in the first slot the edges are at 60 and 66.
            const float x = slot == 0 ? -40.0f : 230.0f;
            Button& capture = ui::MakeButton(scene, panel, std::string(action) + "Slot" + std::to_string(slot), "",
                                             {x, y}, {200.0f, 38.0f}, [r = Ref<RebindElement>(row), slot] {
                                                 if (r) r->StartRebinding(slot);
                                             });
            Button& reset = ui::MakeButton(scene, panel, std::string(action) + "Reset" + std::to_string(slot), "x",
                                           {x + 128.0f, y}, {44.0f, 38.0f}, [r = Ref<RebindElement>(row), slot] {
                                               if (r) r->ResetBinding(slot);
                                           });
            (slot == 0 ? row.bindingOneText : row.bindingTwoText) = &ui::ButtonLabel(capture);
            // Stored as they stand on screen, left to right: capture and reset of the first slot,
            // then capture and reset of the second. The links below rely on this order.
            cells[static_cast<std::size_t>(slot * 2)] = &capture;
            cells[static_cast<std::size_t>(slot * 2 + 1)] = &reset;
        }
        grid.push_back(cells);
        y -= 42.0f;
    }
    // Made without a click handler; the caller adds the one that closes the panel.
    back = &ui::MakeButton(scene, panel, "KeyBindingsBack", "back", {0.0f, y - 16.0f}, kButton, {});
    // A second pass, because a cell's lower neighbour does not exist until the next row is built.
    // The top row has nothing above it, the bottom row leads to back, and the outer columns do not
    // wrap round.
    for (std::size_t r = 0; r < grid.size(); ++r) {
        for (std::size_t c = 0; c < 4; ++c) {
            Button* up = r > 0 ? grid[r - 1][c] : nullptr;
            Button* down = r + 1 < grid.size() ? grid[r + 1][c] : back;
            ui::Link(*grid[r][c], up, down, c > 0 ? grid[r][c - 1] : nullptr, c < 3 ? grid[r][c + 1] : nullptr);
        }
    }
    ui::Link(*back, grid.back()[0], nullptr, nullptr, nullptr);
    // The table is not empty, so the caller can count on one entry here and on back being set.
    firsts.push_back(grid.front()[0]);
}

}  // namespace

// Call this once the GameControls and HapticFeedback objects exist and the flow has its title
// screen and right stick. Each is looked at only during the build: if one is missing, the part
// that depends on it is left out or left unconnected.
void BuildPauseMenu(engine::Scene& scene, LevelController& flow, engine::SceneObject& levelSelect,
                    const GameAudio& audio, HintGiver& hint, BackgroundAnimationController& backdrop) {
    engine::SceneObject& canvas = ui::MakeCanvas(scene, "MenuCanvas", 50);
    canvas.GetComponent<engine::Canvas>()->fitSafeArea = true;
    canvas.AddComponent<engine::UiNavigator>();
    // Placed on the canvas, not on the menu root, so it stays active while the root is switched
    // off.
    PauseMenu& menu = canvas.AddComponent<PauseMenu>();
    PauseWhenHidden& hidden = canvas.AddComponent<PauseWhenHidden>();
    hidden.menu = &menu;
    hidden.flow = &flow;

    // The menu: a full-screen shade that takes every tap, and the panel.
    engine::RectTransform& root = ui::MakeRect(scene, canvas, "PauseMenu", ui::kStretch, {}, {});
    // The canvas keeps to the safe area, but the shade has to reach the edges of the screen.
    root.ignoreSafeArea = true;
    ui::AddImage(root, "", colors::Hex(0x2B2D42, 0.7f));
    root.Owner().AddComponent<engine::ClickTarget>();
    GenericPauseMenuController& controller = root.Owner().AddComponent<GenericPauseMenuController>();
    engine::RectTransform& panel = ui::MakeRect(scene, root.Owner(), "MenuPanel", ui::kCenter, {}, {940.0f, 760.0f});
    ui::AddImage(panel, "ui/panel", colors::Hex(0x3D405B, 0.97f));
    engine::RectTransform& title = ui::MakeRect(scene, panel.Owner(), "MenuTitle", ui::kTopCenter, {0, -16}, {600, 56});
    ui::AddText(title, "paused", 40.0f, colors::kText);
    engine::SceneObject& body = panel.Owner();

    QuitGame& quit = root.Owner().AddComponent<QuitGame>();
    auto toLevelSelect = On(menu, &PauseMenu::OpenLevelSelect);

    Button& resume = ui::MakeButton(scene, body, "Resume", "resume", {-kColumn, 270}, kButton, On(menu, &PauseMenu::Close));
    Button& keys = ui::MakeButton(scene, body, "KeyBindings", "key bindings", {0, 270}, kButton,
                                  On(controller, &GenericPauseMenuController::OpenKeyBindings));
    // Without an audio manager the button is still made, with an empty handler, so the links below
    // need no special case.
    Button& mute = ui::MakeButton(scene, body, "Mute", "mute: M", {kColumn, 270}, kButton,
                                  audio.audioManager ? On(*audio.audioManager, &AudioManager::OnMuteToggle)
                                                     : std::function<void()>{});
    if (audio.audioManager) {
        audio.audioManager->muteText = &ui::ButtonLabel(mute);
        // The hint is a child of the title panel and so is shown and hidden with it. Inside this
        // block the name hint means this rect, not the HintGiver parameter.
        if (HideShowRectTransform* titlePanel = flow.titleScreen.Get()) {
            engine::RectTransform& hint = ui::MakeRect(scene, titlePanel->Owner(), "MuteHint", ui::kBottomCenter,
                                                       {0, 14}, {600, 34});
            audio.audioManager->muteTextTitleScreen = &ui::AddText(hint, "press M to mute", 22.0f, colors::kTextDim);
        }
        if (engine::SceneObject* host = scene.Find("GameControls")) {
            // The mute control and the mute button run the same method, and that method's
            // component holds the labels set above.
            if (GameControls* controls = host->GetComponent<GameControls>())
                controls->onMute = On(*audio.audioManager, &AudioManager::OnMuteToggle);
        }
    }
    // The caption is chosen once, at build time. That is enough because the switch reloads the
    // scene instead of changing the label.
    Button& speedrun = ui::MakeButton(scene, body, "SpeedrunMode",
                                      scene.Prefs().HasKey("spdrn") ? "speedrun mode: on" : "speedrun mode: off",
                                      {-kColumn, 200}, kButton, [&scene] { SwitchSpeedrun(scene); });
    // Taller: its locked label runs to two lines.
    Button& select = ui::MakeButton(scene, body, "LevelSelectButton", "level select", {0, 200}, {kButton.x, 76.0f},
                                    toLevelSelect);
    Button& full = ui::MakeButton(scene, body, "FullScreen", "full screen", {kColumn, 200}, kButton,
                                  On(flow, &LevelController::FullscreenToggle));
    // The menu is closed before the level is skipped. The two Refs are tested separately, so a
    // missing menu does not prevent the skip.
    Button& skip = ui::MakeButton(scene, body, "SkipLevel", "skip level", {-kColumn, 130}, kButton, [m = Ref<PauseMenu>(menu), f = Ref<LevelController>(flow)] {
        if (m) m->Close();
        if (f) f->SkipLevel();
    });
    Button& hide = ui::MakeButton(scene, body, "HideControls", "hide controls", {0, 130}, kButton,
                                  On(flow, &LevelController::ToggleInfoStuff));
    Button& erase = ui::MakeButton(scene, body, "DeleteSave", "delete save data", {kColumn, 130}, kButton,
                                   On(quit, &QuitGame::RestartTheGame));
    // One button serves the desktop and the web build, so both fields point at the same label.
    quit.restartGameText = &ui::ButtonLabel(erase);
    quit.restartGameTextWebGL = &ui::ButtonLabel(erase);

    engine::Slider& master = ui::MakeSlider(scene, body, "MasterVolume", "volume", {0, 50}, {820, 50}, 0.0f, 1.0f, 0.8f);
    engine::Slider& music = ui::MakeSlider(scene, body, "MusicVolume", "music", {0, -10}, {820, 50}, 0.0f, 1.0f, 0.8f);
    engine::Slider& effects = ui::MakeSlider(scene, body, "EffectsVolume", "effects", {0, -70}, {820, 50}, 0.0f, 1.0f, 0.7f);
    engine::Slider& dead = ui::MakeSlider(scene, body, "DeadZone", "stick dead zone", {0, -130}, {820, 50}, 0.0f, 0.9f,
                                          GenericPauseMenuController::deadzone);
    // Each volume component may be missing; its slider is then still built and linked, but stays
    // unbound at the starting value given above.
    if (audio.globalVolume) BindVolumeSlider(*audio.globalVolume, master);
    if (audio.musicVolume) BindVolumeSlider(*audio.musicVolume, music);
    if (audio.effectsVolume) BindVolumeSlider(*audio.effectsVolume, effects);
    // The slider starts from the current static dead zone, and the listener is added afterwards,
    // so building the menu does not write the value back. Its range ends at 0.9, short of the
    // stick's full travel.
    dead.onValueChanged.AddListener([c = Ref<GenericPauseMenuController>(controller)](float v) {
        if (c) c->SetControllerDeadZone(v);
    });
    Button& quitButton = ui::MakeButton(scene, body, "Quit", "quit", {0, -290}, kButton, On(quit, &QuitGame::QuitTheGameAlready));
    Button& particles = ui::MakeButton(scene, body, "Particles",
                                       flow.particlesDisabled ? "particles: off" : "particles: on", {0, -210}, kButton, {});
    // The handler needs the label of the button it belongs to, so it can be added only once the
    // button exists.
    particles.onClick.AddListener([&scene, f = Ref<LevelController>(flow), label = Ref<engine::TextLabel>(ui::ButtonLabel(particles))] {
        SwitchParticles(scene, f.Get(), label.Get());
    });
    // The first caption comes from the stored key. After a click it comes from the component's own
    // flag, read once the toggle is done.
    Button& still = ui::MakeButton(scene, body, "BackgroundMotion",
                                   scene.Prefs().HasKey(backdrop.playerPrefKey) ? "background: still" : "background: moving",
                                   {kColumn, -210}, kButton, {});
    still.onClick.AddListener([b = Ref<BackgroundAnimationController>(backdrop),
                               label = Ref<engine::TextLabel>(ui::ButtonLabel(still))] {
        if (!b) return;
        b->ToggleBackgroundAnimation();
        if (label) label->text = b->backgroundAnimsDisabled ? "background: still" : "background: moving";
    });
    // The menu closes first, so the hint is given with the menu out of the way.
    Button& hintButton = ui::MakeButton(scene, body, "Hint", "hint", {-kColumn, -210}, kButton,
                                        [m = Ref<PauseMenu>(menu), h = Ref<HintGiver>(hint)] {
                                            if (m) m->Close();
                                            if (h) h->ShowHint();
                                        });
    // The condition is a function, not a value fixed here, because a hint may become available or
    // run out after the menu is built. A hint giver that is gone counts as unavailable.
    hintButton.Owner().AddComponent<engine::InteractableWhen>().when = [h = Ref<HintGiver>(hint)] {
        return h && h->Available();
    };

    // Explicit neighbours: three columns of buttons, then the sliders, then quit.
    ui::Link(resume, nullptr, &speedrun, nullptr, &keys);
    // Link takes the neighbours in the order up, down, left, right; null means no move that way.
    // From here that is none, level select, resume and mute.
    ui::Link(keys, nullptr, &select, &resume, &mute);
    ui::Link(mute, nullptr, &full, &keys, nullptr);
    ui::Link(speedrun, &resume, &skip, nullptr, &select);
    ui::Link(select, &keys, &hide, &speedrun, &full);
    ui::Link(full, &mute, &erase, &select, nullptr);
    // All three columns come together at the first slider. The way back up from it leads to the
    // middle column, so going down from skip and up again ends on hide.
    ui::Link(skip, &speedrun, &master, nullptr, &hide);
    ui::Link(hide, &select, &master, &skip, &erase);
    ui::Link(erase, &full, &master, &hide, nullptr);
    // The sliders form a single chain with no neighbours to the sides.
    ui::Link(master, &hide, &music, nullptr, nullptr);
    ui::Link(music, &master, &effects, nullptr, nullptr);
    ui::Link(effects, &music, &dead, nullptr, nullptr);
    ui::Link(dead, &effects, &particles, nullptr, nullptr);
    // A web page cannot close its tab: there the menu has no quit button,
    // and nothing leads down to it.
    const bool inBrowser = scene.GetPlatform().InBrowser();
    controller.isWebGL = inBrowser;
    // What the row of hint, particles and background leads down to: the quit button on the
    // desktop, the vibration switch in a browser that has one, and nothing in a browser without
    // it.
    Button* below = inBrowser ? nullptr : &quitButton;
    // Vibration, where the device has it: off while the store holds its key.
    if (Button* buzz = MakeVibrationSwitch(scene, body, inBrowser ? 0.0f : kColumn)) {
        // In a browser the switch takes the quit button's place in the middle; elsewhere it stands
        // one column to the right, with quit as its left neighbour.
        ui::Link(*buzz, &particles, nullptr, inBrowser ? nullptr : &quitButton, nullptr);
        if (!inBrowser) ui::Link(quitButton, &particles, nullptr, nullptr, buzz);
        below = inBrowser ? buzz : below;
    }
    ui::Link(hintButton, &dead, below, nullptr, &particles);
    ui::Link(particles, &dead, below, &hintButton, &still);
    ui::Link(still, &dead, below, &particles, nullptr);
    ui::Link(quitButton, &particles, nullptr, nullptr, nullptr);
    // The button is made in a browser too and then deactivated, so the links above always have an
    // object to refer to.
    if (inBrowser) quitButton.Owner().SetActive(false);

    // The key-bindings panel over the menu, and its capture overlay.
    engine::RectTransform& keysPanel = ui::MakeRect(scene, root.Owner(), "KeyBindingsPanel", ui::kCenter, {}, {940, 760});
    ui::AddImage(keysPanel, "ui/panel", colors::Hex(0x3D405B));
    engine::RectTransform& keysTitle =
        ui::MakeRect(scene, keysPanel.Owner(), "KeyBindingsTitle", ui::kTopCenter, {0, -20}, {600, 50});
    ui::AddText(keysTitle, "key bindings", 34.0f, colors::kText);
    engine::RectTransform& overlayRect = ui::MakeRect(scene, keysPanel.Owner(), "WaitingForInput", ui::kStretch, {}, {});
    ui::AddImage(overlayRect, "ui/panel", colors::Hex(0x2B2D42, 0.92f));
    engine::RectTransform& overlayText = ui::MakeRect(scene, overlayRect.Owner(), "Text", ui::kStretch, {}, {});
    engine::TextLabel& waiting = ui::AddText(overlayText, "", 36.0f, colors::kText);
    // The manager sits on the panel, not on the overlay it controls, so switching the overlay off
    // does not deactivate the manager as well.
    KeybindingUIManager& overlay = keysPanel.Owner().AddComponent<KeybindingUIManager>();
    overlay.waitingForInputOverlay = &overlayRect.Owner();
    overlay.waitingForInputText = &waiting;
    std::vector<Button*> firsts;
    Button* back = nullptr;
    MakeBindingRows(scene, keysPanel.Owner(), overlay, firsts, back);
    // MakeBindingRows has set back by now, so it can be used without a test.
    back->onClick.AddListener(On(controller, &GenericPauseMenuController::CloseKeyBindings));
    // Drawn last, over the rows.
    overlayRect.Owner().SetParent(&keysPanel.Owner());
    // Both start hidden, the overlay by its own flag as well, so activating the panel later does
    // not bring the overlay up with it.
    overlayRect.Owner().SetActive(false);
    keysPanel.Owner().SetActive(false);

    controller.keyBindingsPanel = &keysPanel.Owner();
    controller.baseUIFirstSelected = &resume.Owner();
    // The web fields get the same objects as the desktop ones, since a single layout serves both.
    controller.baseUIFirstSelectedWebGL = &resume.Owner();
    controller.keyBindingFirstSelected = &firsts.front()->Owner();
    controller.skipLevelButton = &skip.Owner();
    controller.skipLevelButtonWebGL = &skip.Owner();
    controller.levelSelectButton = &select.Owner();
    controller.fullScreenButton = &full;
    controller.hideControlsButton = &hide;
    controller.speedrunModeButton = &speedrun;
    // Until the flow says otherwise, neither may be pressed.
    skip.interactable = false;
    controller.SetLevelSelectButton(false, LevelController::hasCompletedGame);

    // The level-select grid opens over the menu, inside it.
    levelSelect.SetParent(&root.Owner());
    menu.levelSelectPanel = &levelSelect;
    menu.levelSelectButton = &select.Owner();
    menu.flow = &flow;
    // The whole root is handed over, not just the inner panel, so hiding it takes the shade, the
    // key bindings and the level-select grid along.
    menu.menuPanel = &root.Owner();
    menu.controller = &controller;
    menu.keybindings = &overlay;
    canvas.GetComponent<engine::UiNavigator>()->cancel = On(menu, &PauseMenu::Back);
    // Done after the wiring, so the menu starts closed with its parts already connected.
    root.Owner().SetActive(false);

    // On-screen buttons for touch players: the menu, and undo and restart
    // (these press the keys the game's own controls read).
    const ui::Anchor topRight{{1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}};
    // A child of the canvas, not of the menu root, or it would be hidden just when it is needed to
    // open the menu.
    engine::RectTransform& menuButton = ui::MakeRect(scene, canvas, "MenuButton", topRight, {-20, -20}, {96, 64});
    ui::AddImage(menuButton, "ui/panel", colors::Hex(0x4A4E69, 0.9f));
    ui::AddText(menuButton, "menu", 24.0f, colors::kText);
    menuButton.Owner().AddComponent<engine::ClickTarget>().onClick = On(menu, &PauseMenu::Open);

    // Above the right stick, shown with it during play.
    if (engine::SceneObject* stick = flow.RightMove.Get()) {
        // Ties the bottom centre of a button to the top centre of the stick, so an offset of 16
        // leaves a gap of 16 above it.
        const ui::Anchor above{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.0f}};
        const std::pair<const char*, const char*> kPresses[] = {{"undo", "<Keyboard>/e"}, {"restart", "<Keyboard>/r"}};
        // The centres fall at -58 and 58. Buttons 108 wide then cover -112 to -4 and 4 to 112, a
        // centred pair with a gap of 8.
        float x = -58.0f;
        for (const auto& [label, path] : kPresses) {
            engine::RectTransform& b = ui::MakeRect(scene, *stick, std::string(label) + "Button", above, {x, 16}, {108, 56});
            ui::AddImage(b, "ui/panel", colors::Hex(0x4A4E69, 0.9f));
            ui::AddText(b, label, 22.0f, colors::kText);
            b.Owner().AddComponent<VirtualPressButton>().m_ControlPath = path;
            x += 116.0f;
        }
    }
}

}  // namespace halfway
