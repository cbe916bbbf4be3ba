/*
 * Builds the pause canvas in code: the menu and its rows, the key-bindings panel with its capture
 * overlay, the level-select back button, the save notice and the touch buttons. Siblings made
 * later lie in front of earlier ones, so the order of creation matters for drawing and tapping.
 * Components are added first and given pointers to panels and labels as these come into being;
 * clicks run through On handlers or Ref captures that do nothing once their component is gone. The
 * menu root, key-bindings panel, capture overlay and notice panel are switched off once built, so
 * play starts with the menu closed.
 */
#include "setup/pause_menu_ui.h"

#include <string>

#include "audio/audio_manager.h"
#include "audio/volume_managers.h"
#include "audio/volume_slider_binding.h"
#include "board/game_context.h"
#include "common/game_colors.h"
#include "engine/input/input_action.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/click_target.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_navigator.h"
#include "flow/level_controller.h"
#include "flow/quit_game.h"
#include "flow/save_notice.h"
#include "input/game_controls.h"
#include "input/generic_pause_menu_controller.h"
#include "input/keybinding_ui_manager.h"
#include "input/pause_menu.h"
#include "input/pause_when_hidden.h"
#include "input/rebind_element.h"
#include "input/virtual_press_button.h"
#include "presentation/haptic_feedback.h"
#include "presentation/hide_while_menu_open.h"
#include "setup/game_scene.h"
#include "setup/pause_menu_rows.h"
#include "setup/ui_widgets.h"

namespace halfway {
namespace {

using engine::Button;
using engine::Vec2;

constexpr Vec2 kButton = ui::kMenuButton;

using ui::On;

// One row of the key-bindings panel per rebindable control.
void MakeBindingRows(engine::Scene& scene, engine::SceneObject& panel, KeybindingUIManager& overlay,
                     std::vector<Button*>& firsts, Button*& back) {
    // The first string looks up the action in GameControls, prefixes the names of the row's
    // objects and picks out the Menu row below; the second is only the caption. The order here is
    // also the order of up and down moves.
    static constexpr std::pair<std::string_view, const char*> kRows[] = {{"LeftUp", "left hand up"},
                                                                         {"LeftDown", "left hand down"},
                                                                         {"LeftLeft", "left hand left"},
                                                                         {"LeftRight", "left hand right"},
                                                                         {"RightUp", "right hand up"},
                                                                         {"RightDown", "right hand down"},
                                                                         {"RightLeft", "right hand left"},
                                                                         {"RightRight", "right hand right"},
                                                                         {"Undo", "undo"},
                                                                         {"Restart", "restart"},
                                                                         {"Accept", "go on"},
                                                                         {"Mute", "mute"},
                                                                         {"Menu", "menu"}};
    // GameControls has to be in the scene before this runs. Without it the rows are still laid
    // out, but each has a null action and no inUse check.
    engine::SceneObject* host = scene.Find("GameControls");
    GameControls* controls = host ? host->GetComponent<GameControls>() : nullptr;
    std::vector<std::array<Button*, 4>> grid;
    float y = 250.0f;
    for (const auto& [action, caption] : kRows) {
        engine::RectTransform& label =
            ui::MakeRect(scene, panel, std::string(action) + "Caption", ui::kCenter, {-300.0f, y}, {240.0f, 38.0f});
        ui::AddText(label, caption, ui::type::kCaption, colors::kText, engine::TextAlignment::MiddleLeft);
        RebindElement& row = label.Owner().AddComponent<RebindElement>();
        row.inputAction = controls ? controls->Action(action) : nullptr;
        row.keybindingUIManager = &overlay;
        if (controls) {
            // Holds the controls and the action by Ref, since the row may ask long after this
            // function returns; once the controls are gone the answer is false.
            row.inUse = [c = Ref<GameControls>(*controls), a = row.inputAction](std::string_view path) {
                return c && c->InUse(path, a.Get());
            };
        }
        row.onChanged = [s = &scene] { GameControls::NoteBindingsChanged(*s); };
        // The menu keeps a key and a pad button, so every device can open it.
        if (action == "Menu") row.slotLayouts = {"Keyboard", "Gamepad"};
        // Column order is capture 0, reset 0, capture 1, reset 1, matching left to right on
        // screen: the x centres are -40, 88, 230 and 358. Index slot * 2 gives the capture button
        // and slot * 2 + 1 its reset.
        std::array<Button*, 4> cells{};
        for (int slot = 0; slot < 2; ++slot) {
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
            row.slotRects[static_cast<std::size_t>(slot)] = capture.Owner().GetComponent<engine::RectTransform>();
            cells[static_cast<std::size_t>(slot * 2)] = &capture;
            cells[static_cast<std::size_t>(slot * 2 + 1)] = &reset;
        }
        grid.push_back(cells);
        y -= 42.0f;
    }
    // Thirteen rows, 42 apart from 250, put the last at -254 and leave y at -296, so this button
    // sits at -312 and moves down if a row is added. It gets its click handler from the caller,
    // which has the controller.
    back = &ui::MakeButton(scene, panel, "KeyBindingsBack", "back", {0.0f, y - 16.0f}, kButton, {});
    for (std::size_t r = 0; r < grid.size(); ++r) {
        for (std::size_t c = 0; c < 4; ++c) {
            Button* up = r > 0 ? grid[r - 1][c] : nullptr;
            // The last row leads down to back from every column, while the first row has no way up
            // and the outer columns do not wrap.
            Button* down = r + 1 < grid.size() ? grid[r + 1][c] : back;
            ui::Link(*grid[r][c], up, down, c > 0 ? grid[r][c - 1] : nullptr, c < 3 ? grid[r][c + 1] : nullptr);
        }
    }
    // One button lies under four columns, so the way up is fixed: it goes to the last row's first
    // capture button, whichever column the player came from.
    ui::Link(*back, grid.back()[0], nullptr, nullptr, nullptr);
    firsts.push_back(grid.front()[0]);
}

// Over the rows (made after them, so drawn and hit in front): a dim that
// takes every tap, the captured slot's mark, and a box with the message and
// a cancel button for touch players.
void MakeCaptureOverlay(engine::Scene& scene, engine::SceneObject& panel, KeybindingUIManager& overlay) {
    engine::RectTransform& dim = ui::MakeRect(scene, panel, "WaitingForInput", ui::kStretch, {}, {});
    ui::AddImage(dim, "ui/panel", colors::Hex(0x2B2D42, 0.6f));
    dim.Owner().AddComponent<engine::ClickTarget>();
    engine::RectTransform& mark = ui::MakeRect(scene, dim.Owner(), "CaptureMark", ui::kCenter, {}, {});
    ui::AddImage(mark, "ui/panel", colors::Hex(0xE76F51));
    engine::RectTransform& markText = ui::MakeRect(scene, mark.Owner(), "Text", ui::kStretch, {}, {});
    ui::AddText(markText, "?", ui::type::kBody, colors::kText);
    engine::RectTransform& box = ui::MakeRect(scene, dim.Owner(), "Message", ui::kTopCenter, {0, -12}, {620, 96});
    ui::AddImage(box, "ui/panel", colors::Hex(0x2B2D42, 0.97f));
    // The text gets 70% of the box's 620 units, or 434, which leaves 186 on the right. Cancel
    // needs 178 of them, 160 for itself and 18 for its margin, so the two stay 8 apart.
    const ui::Anchor leftPart{{0.0f, 0.0f}, {0.7f, 1.0f}, {0.5f, 0.5f}};
    engine::RectTransform& text = ui::MakeRect(scene, box.Owner(), "Text", leftPart, {}, {});
    engine::TextLabel& waiting = ui::AddText(text, "", ui::type::kBody, colors::kText);
    const ui::Anchor right{{1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f}};
    Button& cancel = ui::MakeButton(scene, box.Owner(), "CaptureCancel", "cancel", {}, {160, 56},
                                    On(overlay, &KeybindingUIManager::CancelCapture));
    // MakeButton is given a position but no anchor, so the anchor is changed afterwards. The
    // offset is measured from it: with the pivot on the right edge, -18 leaves 18 units to the
    // box's side.
    engine::RectTransform& cancelRect = *cancel.Owner().GetComponent<engine::RectTransform>();
    cancelRect.SetAnchors(right.min, right.max);
    cancelRect.pivot = right.pivot;
    cancelRect.anchoredPosition = {-18.0f, 0.0f};
    overlay.waitingForInputOverlay = &dim.Owner();
    overlay.waitingForInputText = &waiting;
    overlay.captureMark = &mark;
    dim.Owner().SetActive(false);
}

}  // namespace

void BuildPauseMenu(engine::Scene& scene, LevelController& flow, engine::SceneObject& levelSelect,
                    const GameAudio& audio, HintGiver& hint, BackgroundAnimationController& backdrop) {
    engine::SceneObject& canvas = ui::MakeCanvas(scene, "MenuCanvas", 50);
    canvas.GetComponent<engine::Canvas>()->fitSafeArea = true;
    canvas.AddComponent<engine::UiNavigator>();
    // Sits on the canvas, which stays active, and not on the root, which is switched off below and
    // would take the component with it.
    PauseMenu& menu = canvas.AddComponent<PauseMenu>();
    PauseWhenHidden& hidden = canvas.AddComponent<PauseWhenHidden>();
    hidden.menu = &menu;
    hidden.flow = &flow;

    // The menu: a full-screen shade that takes every tap, and the panel.
    engine::RectTransform& root = ui::MakeRect(scene, canvas, "PauseMenu", ui::kStretch, {}, {});
    root.ignoreSafeArea = true;
    ui::AddImage(root, "", colors::Hex(0x2B2D42, 0.7f));
    root.Owner().AddComponent<engine::ClickTarget>();
    GenericPauseMenuController& controller = root.Owner().AddComponent<GenericPauseMenuController>();
    engine::RectTransform& panel = ui::MakeRect(scene, root.Owner(), "MenuPanel", ui::kCenter, {}, {940.0f, 760.0f});
    ui::AddImage(panel, "ui/panel", colors::Hex(0x3D405B, 0.97f));
    engine::RectTransform& title = ui::MakeRect(scene, panel.Owner(), "MenuTitle", ui::kTopCenter, {0, -16}, {600, 56});
    ui::AddText(title, "paused", ui::type::kHeading, colors::kText);
    engine::SceneObject& body = panel.Owner();

    QuitGame& quit = root.Owner().AddComponent<QuitGame>();
    const bool inBrowser = scene.GetPlatform().InBrowser();
    controller.isWebGL = inBrowser;
    engine::SceneObject* haptics = scene.Find("HapticFeedback");
    // Null without the object or its component. The parts below also get null when the device has
    // no haptics available; the vibration row is then left out altogether, so its label code may
    // count on the pointer.
    HapticFeedback* buzz = haptics ? haptics->GetComponent<HapticFeedback>() : nullptr;
    // Lives only for this call: the row handlers capture the scene and the components, not these
    // parts. In a browser, quit is still made but stays inactive and out of the navigation.
    MenuParts parts{
        scene,    flow, menu, controller, quit, audio, hint, backdrop, buzz && buzz->Available() ? buzz : nullptr,
        inBrowser};
    Button& resume = BuildMenuRows(parts, body);

    // The key-bindings panel over the menu, taking every tap over it, and its
    // capture overlay over the rows.
    engine::RectTransform& keysPanel =
        ui::MakeRect(scene, root.Owner(), "KeyBindingsPanel", ui::kCenter, {}, {940, 760});
    ui::AddImage(keysPanel, "ui/panel", colors::Hex(0x3D405B));
    keysPanel.Owner().AddComponent<engine::ClickTarget>();
    engine::RectTransform& keysTitle =
        ui::MakeRect(scene, keysPanel.Owner(), "KeyBindingsTitle", ui::kTopCenter, {0, -20}, {600, 50});
    ui::AddText(keysTitle, "key bindings", ui::type::kHeading, colors::kText);
    engine::RectTransform& status =
        ui::MakeRect(scene, keysPanel.Owner(), "KeyBindingsStatus", ui::kTopCenter, {0, -64}, {800, 30});
    KeybindingUIManager& overlay = keysPanel.Owner().AddComponent<KeybindingUIManager>();
    overlay.statusText = &ui::AddText(status, "", ui::type::kCaption, colors::Hex(0xFFD166));
    std::vector<Button*> firsts;
    Button* back = nullptr;
    MakeBindingRows(scene, keysPanel.Owner(), overlay, firsts, back);
    back->onClick.AddListener(On(controller, &GenericPauseMenuController::CloseKeyBindings));
    MakeCaptureOverlay(scene, keysPanel.Owner(), overlay);
    keysPanel.Owner().SetActive(false);

    controller.keyBindingsPanel = &keysPanel.Owner();
    // Both variants start on resume: its row has no presence test, so it is made and shown on
    // every platform.
    controller.baseUIFirstSelected = &resume.Owner();
    controller.baseUIFirstSelectedWebGL = &resume.Owner();
    controller.keyBindingFirstSelected = &firsts.front()->Owner();
    // Until the flow says otherwise, level select may not be pressed (nor skip).
    controller.SetLevelSelectButton(false, GameContext::Of(scene).levelController.hasCompletedGame);

    // The level-select grid opens over the menu, inside it, with a way back
    // for touch players.
    levelSelect.SetParent(&root.Owner());
    const ui::Anchor bottom{{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}};
    engine::SceneObject* gridPanel = scene.Find("LevelSelectPanel");
    Button& gridBack = ui::MakeButton(scene, gridPanel ? *gridPanel : levelSelect, "LevelSelectBack", "back", {},
                                      kButton, On(menu, &PauseMenu::CloseLevelSelect));
    // Re-anchored like the cancel button: anchor and pivot are both at the bottom centre, so 12 is
    // the gap between the button's lower edge and its parent's.
    engine::RectTransform& gridBackRect = *gridBack.Owner().GetComponent<engine::RectTransform>();
    gridBackRect.SetAnchors(bottom.min, bottom.max);
    gridBackRect.pivot = bottom.pivot;
    gridBackRect.anchoredPosition = {0.0f, 12.0f};
    menu.levelSelectPanel = &levelSelect;
    menu.flow = &flow;
    menu.menuPanel = &root.Owner();
    menu.controller = &controller;
    menu.keybindings = &overlay;
    canvas.GetComponent<engine::UiNavigator>()->cancel = On(menu, &PauseMenu::Back);
    // Takes the rows, the key bindings and level select out of sight together. The key-bindings
    // panel is also off on its own, so activating the root again does not bring it up.
    root.Owner().SetActive(false);

    // Across the top, over everything, while progress made here is not saved.
    engine::RectTransform& noticeHost = ui::MakeRect(scene, canvas, "SaveNoticeHost", ui::kStretch, {}, {});
    // Sits on the host, which stays active, so that hiding the panel does not switch off the
    // component too. The host hangs from the canvas, not from the menu root, so the notice can
    // show while the menu is closed.
    SaveNotice& notice = noticeHost.Owner().AddComponent<SaveNotice>();
    engine::RectTransform& noticePanel =
        ui::MakeRect(scene, noticeHost.Owner(), "SaveNotice", ui::kTopCenter, {0, -8}, {860, 104});
    ui::AddImage(noticePanel, "ui/panel", colors::Hex(0x2B2D42, 0.94f));
    engine::RectTransform& noticeText =
        ui::MakeRect(scene, noticePanel.Owner(), "Text", ui::kTopCenter, {0, -8}, {840, 40});
    notice.text = &ui::AddText(noticeText, "", ui::type::kCaption, colors::kText);
    Button& playHere = ui::MakeButton(scene, noticePanel.Owner(), "PlayHere", "play here", {0, -24}, {200, 44},
                                      On(notice, &SaveNotice::PlayHere));
    notice.panel = &noticePanel.Owner();
    notice.playHere = &playHere.Owner();
    noticePanel.Owner().SetActive(false);

    // On-screen buttons for touch players: the menu, and undo and restart
    // (these press the keys the game's own controls read).
    const ui::Anchor topRight{{1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}};
    engine::RectTransform& menuButton = ui::MakeRect(scene, canvas, "MenuButton", topRight, {-20, -20}, {96, 64});
    ui::AddImage(menuButton, "ui/panel", colors::Hex(0x4A4E69, 0.9f));
    ui::AddText(menuButton, "menu", ui::type::kBody, colors::kText);
    menuButton.Owner().AddComponent<engine::ClickTarget>().onClick = On(menu, &PauseMenu::Open);
    // Added to the canvas and not to the button, so that it is not switched off along with its
    // target. The button is made after the menu and would otherwise lie in front of it.
    canvas.AddComponent<HideWhileMenuOpen>().target = &menuButton.Owner();

    // Above the right stick, shown with it during play.
    if (engine::SceneObject* stick = flow.RightMove.Get()) {
        // The anchor is the stick's top centre and the pivot the button's bottom centre, so y = 16
        // is the gap above the stick. Without a RightMove object neither button is made.
        const ui::Anchor above{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.0f}};
        const std::pair<const char*, const char*> kPresses[] = {{"undo", "<Keyboard>/e"}, {"restart", "<Keyboard>/r"}};
        // Two buttons, 108 wide and 116 apart, land at -58 and 58: 8 units between them and the
        // pair centred on the stick. A third would need a new start value.
        float x = -58.0f;
        for (const auto& [label, path] : kPresses) {
            engine::RectTransform& b =
                ui::MakeRect(scene, *stick, std::string(label) + "Button", above, {x, 16}, {108, 56});
            ui::AddImage(b, "ui/panel", colors::Hex(0x4A4E69, 0.9f));
            ui::AddText(b, label, ui::type::kCaption, colors::kText);
            b.Owner().AddComponent<VirtualPressButton>().m_ControlPath = path;
            x += 116.0f;
        }
    }
}

}  // namespace halfway
