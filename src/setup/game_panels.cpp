/*
 * Builds the UI of the full game and wires it into the level flow. BuildGamePanels creates the
 * canvas and calls the helpers in turn; each makes its rectangles and labels, then stores pointers
 * in LevelController, which is how the flow reaches them later. BoardCamera receives the area the
 * board may use and the rectangles it should keep clear of. The order of calls matters twice over:
 * later objects lie in front of earlier ones, and some steps look up what an earlier helper made.
 */
#include "setup/game_panels.h"

#include <algorithm>
#include <functional>
#include <string>

#include "common/game_colors.h"
#include "common/pref_keys.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/click_target.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "flow/level_checkbox.h"
#include "flow/level_controller.h"
#include "flow/level_overview.h"
#include "flow/level_preview.h"
#include "flow/set_version_string.h"
#include "input/click_to_continue.h"
#include "input/control_display.h"
#include "input/screen_movement.h"
#include "presentation/board_camera.h"
#include "presentation/hide_show_rect_transform.h"
#include "presentation/idle_tween_animations.h"
#include "presentation/level_entry_details.h"
#include "presentation/stage_curtain.h"
#include "presentation/success_stats.h"
#include "setup/game_scene.h"
#include "setup/play_controls.h"
#include "setup/single_level_scene.h"
#include "setup/ui_build.h"
#include "speedrun/speed_runner.h"

namespace halfway {
namespace {

using ui::kBottomBar;
using ui::kSideSpace;
constexpr float kTopBar = 96.0f;
// The slide time given to every panel from MakePanel, so they all move at the same pace.
constexpr float kSlide = 0.5f;

// Makes a rectangle that can slide in and out of view. The position is given twice, to the
// rectangle and as visiblePosition, so the panel starts where its slide in will end; a different
// value in one would make it rest in another place after its first slide. `side` is the screen
// edge it leaves by.
HideShowRectTransform& MakePanel(engine::Scene& scene, engine::SceneObject& parent, const char* name, ui::Anchor anchor,
                                 Vec2 at, Vec2 size, HidePosition side) {
    engine::RectTransform& rect = ui::MakeRect(scene, parent, name, anchor, at, size);
    HideShowRectTransform& panel = rect.Owner().AddComponent<HideShowRectTransform>();
    panel.visiblePosition = at;
    panel.hidePosition = side;
    panel.animateTime = kSlide;
    panel.ease = engine::Ease::OutBack;
    return panel;
}

// Works only for panels whose object carries a RectTransform, as those from MakePanel do; the
// result is dereferenced without a test.
engine::RectTransform& Rect(HideShowRectTransform& panel) {
    return *panel.Owner().GetComponent<engine::RectTransform>();
}

// Puts the hint lines in a sliding wrapper and hands it to the flow. BuildGamePanels reads
// controlTextWrapper straight afterwards to keep the board off the hints.
void MakeHints(engine::Scene& scene, engine::SceneObject& canvas, LevelController& flow) {
    HideShowRectTransform& wrapper =
        MakePanel(scene, canvas, "controlTextWrapper", ui::kBottomCenter, {0.0f, 8.0f},
                  {ui::kReferenceResolution.x - 2.0f * kSideSpace, kBottomBar - 16.0f}, HidePosition::Bottom);
    ui::AddControlHints(scene, wrapper.Owner(), true);  // the pause menu adds undo and restart buttons
    flow.controlTextWrapper = &wrapper;
}

// One small tick per level along the top of the screen.
void MakeProgressRow(engine::Scene& scene, engine::SceneObject& canvas, LevelController& flow, int levelCount) {
    // Shares the width between the side columns among the levels, but never makes a tick larger
    // than 26. If 600 units were free, 36 levels would get 16.7 each, while 10 levels would get 60
    // and be capped at 26. The max avoids a division by zero when there are no levels; the row is
    // then empty.
    const float cell = std::min(26.0f, (ui::kReferenceResolution.x - 2.0f * kSideSpace) / std::max(levelCount, 1));
    engine::RectTransform& row = ui::MakeRect(scene, canvas, "ProgressRow", ui::kTopCenter, {0.0f, -8.0f},
                                              {cell * static_cast<float>(levelCount), cell});
    for (int i = 0; i < levelCount; ++i) {
        // The centre of cell i, measured from the row's top left corner with y pointing up, hence
        // the minus. With a cell of 20, box 2 sits at (50, -10).
        const Vec2 at{(static_cast<float>(i) + 0.5f) * cell, -cell * 0.5f};
        const ui::Anchor topLeft{{0.0f, 1.0f}, {0.0f, 1.0f}, {0.5f, 0.5f}};
        engine::RectTransform& box =
            ui::MakeRect(scene, row.Owner(), ("Checkbox" + std::to_string(i)).c_str(), topLeft, at, {cell, cell});
        ui::AddImage(box, "ui/stick_knob", colors::Hex(0xF3EBDD, 0.18f)).preserveAspect = true;
        engine::RectTransform& tick = ui::MakeRect(scene, box.Owner(), "Tick", ui::kStretch, {}, {});
        // Starts fully transparent, so only the dim disc behind it shows until the checkbox
        // changes the tick.
        engine::Image& image = ui::AddImage(tick, "ui/stick_knob", colors::Hex(0xFFD166, 0.0f));
        image.preserveAspect = true;
        LevelCheckbox& checkbox = box.Owner().AddComponent<LevelCheckbox>();
        checkbox.tick = &tick.Owner();
        checkbox.tickImage = &image;
        // Added in level order, so the position in this list is the level's index counted from 0.
        flow.levelCheckboxes.emplace_back(checkbox);
    }
}

// Makes the sliding panels of the flow: title, success, prompt, level name and version. Text sits
// on child rectangles, so it travels with its panel, and the flow gets the panel to slide and,
// where it has to change the words, the label as well. Labels created with empty text show nothing
// until something fills them.
void MakeScreens(engine::Scene& scene, engine::SceneObject& canvas, LevelController& flow) {
    HideShowRectTransform& title =
        MakePanel(scene, canvas, "titleScreen", ui::kCenter, {0.0f, 60.0f}, {720.0f, 260.0f}, HidePosition::Top);
    ui::AddImage(Rect(title), "ui/panel", colors::Hex(0x3D405B, 0.95f));
    // The two hands reaching for each other, the name under them.
    engine::RectTransform& art =
        ui::MakeRect(scene, title.Owner(), "TitleArt", ui::kTopCenter, {0.0f, -12.0f}, {520.0f, 130.0f});
    ui::AddImage(art, "ui/title_hands");
    // Anchored across the parent's full bottom edge, so a width in the size is added to the
    // parent's width. The -40 used with it leaves 20 free at each side: 680 in the 720-wide title
    // panel and 560 in the 600-wide success panel.
    const ui::Anchor lower{{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}};
    engine::RectTransform& heading =
        ui::MakeRect(scene, title.Owner(), "titleScreenTitle", lower, {0.0f, 46.0f}, {-40.0f, 74.0f});
    flow.titleScreenTitle = &ui::AddText(heading, "Meet Halfway", ui::type::kTitle, colors::kText);
    flow.titleScreen = &title;

    HideShowRectTransform& success =
        MakePanel(scene, canvas, "successScreen", ui::kCenter, {0.0f, 60.0f}, {600.0f, 200.0f}, HidePosition::Top);
    ui::AddImage(Rect(success), "ui/panel", colors::Hex(0x3D405B, 0.95f));
    const ui::Anchor upper{{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}};
    // Stretched across the top edge like `lower` at the bottom, so a width of 0 means the panel's
    // full 600.
    engine::RectTransform& well =
        ui::MakeRect(scene, success.Owner(), "SuccessText", upper, {0.0f, -18.0f}, {0.0f, 100.0f});
    ui::AddText(well, "过关！", ui::type::kDisplay, colors::Hex(0xFFD166));
    // Steps against par and the best so far, once the hands have met.
    engine::RectTransform& stats =
        ui::MakeRect(scene, success.Owner(), "SuccessStats", lower, {0.0f, 26.0f}, {-40.0f, 48.0f});
    SuccessStats& counted = stats.Owner().AddComponent<SuccessStats>();
    counted.label = &ui::AddText(stats, "", ui::type::kLead, colors::kText);
    // The line's length depends on its numbers and the box does not grow, so the text may shrink
    // instead of running over.
    counted.label->shrinkToFit = true;
    counted.flow = &flow;
    flow.successScreen = &success;

    HideShowRectTransform& prompt = MakePanel(scene, canvas, "pressButtonToContinueText", ui::kBottomCenter,
                                              {0.0f, 150.0f}, {900.0f, 60.0f}, HidePosition::Bottom);
    engine::RectTransform& promptText = ui::MakeRect(scene, prompt.Owner(), "PromptText", ui::kStretch, {}, {});
    flow.pressButtonToContinueTextText = &ui::AddText(promptText, "", ui::type::kHeading, colors::kText);
    flow.pressButtonToContinueText = &prompt;

    HideShowRectTransform& level =
        MakePanel(scene, canvas, "levelTextHideShow", ui::kTopCenter, {0.0f, -36.0f},
                  {ui::kReferenceResolution.x - 2.0f * kSideSpace, 52.0f}, HidePosition::Top);
    engine::RectTransform& levelText = ui::MakeRect(scene, level.Owner(), "levelText", ui::kStretch, {}, {});
    flow.levelText = &ui::AddText(levelText, "", ui::type::kHeading, colors::kText);
    flow.levelText->richText = false;  // the level's name, from its file: shown as written
    flow.levelTextHideShow = &level;

    HideShowRectTransform& version = MakePanel(scene, canvas, "versionStringText", ui::kBottomRight, {-16.0f, 12.0f},
                                               {220.0f, 30.0f}, HidePosition::Right);
    engine::RectTransform& versionText = ui::MakeRect(scene, version.Owner(), "VersionText", ui::kStretch, {}, {});
    ui::AddText(versionText, "", ui::type::kCaption, colors::kTextDim, engine::TextAlignment::MiddleRight);
    // Goes on the object that already has the label, which is left empty above for this component
    // to fill.
    versionText.Owner().AddComponent<SetVersionString>();
    flow.versionStringText = &version;
}

// The run timer and the level's times, top left, out of the board's way.
void MakeSpeedrunLabels(engine::Scene& scene, engine::SceneObject& canvas) {
    const ui::Anchor topLeft{{0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}};
    engine::RectTransform& box =
        ui::MakeRect(scene, canvas, "SpeedRunner", topLeft, {20.0f, -20.0f}, {kSideSpace - 40.0f, 280.0f});
    // The runner sits on the box and the labels are its children. BuildGamePanels later finds this
    // object by the name "SpeedRunner", so the two strings must match.
    SpeedRunner& runner = box.Owner().AddComponent<SpeedRunner>();
    float y = 0.0f;
    // Each label is as tall as its lines, so none runs into the next.
    auto line = [&](const char* name, float size, Color color, int lines = 1) -> engine::TextLabel& {
        // A line takes 1.3 times its font size. At size 20, a label of two lines is 52 high, and
        // `y` grows by the same 52, so the next label starts right below it.
        const float height = size * 1.3f * static_cast<float>(lines);
        engine::RectTransform& r =
            ui::MakeRect(scene, box.Owner(), name, topLeft, {0.0f, -y}, {kSideSpace - 40.0f, height});
        y += height;
        return ui::AddText(r, "", size, color, engine::TextAlignment::MiddleLeft);
    };
    // `line` moves `y` down with each call, so the order of these calls is the order of the labels
    // from top to bottom.
    runner.text = &line("RunTime", ui::type::kHeading, colors::kText);
    runner.thisLevelBestTimeInfoText = &line("BestTimeCaption", ui::type::kCaption, colors::kTextDim);
    runner.thisLevelBestTime = &line("BestTime", ui::type::kBody, colors::Hex(0xFFD166));
    runner.thisLevelThisRunTimeText = &line("RunTimeCaption", ui::type::kCaption, colors::kTextDim);
    runner.thisLevelThisRunTime = &line("LevelTime", ui::type::kBody, colors::kText);
    runner.speedrunInfoText =
        &line("SpeedrunInfo", ui::type::kCaption, colors::kTextDim, 2);  // the notice has two lines
    engine::TextLabel& best = line("NewBestMessage", ui::type::kCaption, colors::Hex(0xFFD166));
    // Unlike the labels above, this one has fixed wording, so the runner only needs to show or
    // hide it.
    best.text = "new best run saved!";
    runner.sentToLeaderboardMessage = &best;
}

// The level-select panel, hidden until the pause menu opens it: one card per
// level with its number, name, best steps and a tick once done.
void MakeLevelSelect(engine::Scene& scene, engine::SceneObject& canvas, LevelController& flow) {
    // Builds the panel in layers: a shade over the whole screen, a solid backing, then the grid.
    // The cards are not made here; the grid's LevelOverview gets a prefab that builds one card
    // whenever it is run.
    engine::RectTransform& screen = ui::MakeRect(scene, canvas, game_names::kLevelSelect, ui::kStretch, {}, {});
    ui::AddImage(screen, "", colors::Hex(0x2B2D42, 0.95f));
    // A solid backing, so nothing of the menu beneath shows between the cards;
    // the way back sits on it, inside the safe area (the shade is not).
    engine::RectTransform& backing =
        ui::MakeRect(scene, screen.Owner(), "LevelSelectPanel", ui::kCenter, {}, {960.0f, 680.0f});
    ui::AddImage(backing, "ui/panel", colors::Hex(0x3D405B));
    // Takes every tap over it: the menu's buttons lie underneath.
    screen.Owner().AddComponent<engine::ClickTarget>();
    // The size is exactly what the layout below needs: 4 * 216 + 3 * 12 = 900 wide and 9 * 56 + 8
    // * 8 = 568 high. A change to the cell size, spacing or number of levels has to be carried
    // into this size too.
    engine::RectTransform& grid =
        ui::MakeRect(scene, screen.Owner(), game_names::kLevelOverview, ui::kCenter, {0.0f, 30.0f}, {900.0f, 568.0f});
    engine::GridLayout& layout = grid.Owner().AddComponent<engine::GridLayout>();
    // Four columns of nine rows hold the 36 levels.
    layout.cellSize = {216.0f, 56.0f};
    layout.spacing = {12.0f, 8.0f};
    layout.columns = 4;
    IdleTweenAnimations& idle = grid.Owner().AddComponent<IdleTweenAnimations>();
    idle.startOnAwake = false;  // the overview starts it once the entries exist
    idle.delayedPunchScaleActive = true;
    idle.delayedPunchScaleScaleAmount = 0.05f;
    idle.delayBetweenAnimations = 0.08f;
    LevelOverview& overview = grid.Owner().AddComponent<LevelOverview>();
    overview.levelController = &flow;
    overview.idleTweenAnimations = &idle;
    overview.levelPreviewPrefab = {
        "LevelPreview",
        [f = Ref<LevelController>(flow)](engine::Scene& s, engine::SceneObject* parent) -> engine::SceneObject& {
            // This callback can run long after the function has returned, so it uses the scene it
            // is passed and a captured Ref, not the outer locals. `parent` is dereferenced, so a
            // card cannot be made without one.
            engine::RectTransform& entry = ui::MakeRect(s, *parent, "LevelPreview", ui::kCenter, {}, {216.0f, 56.0f});
            ui::AddImage(entry, "ui/panel", colors::Hex(0x4A4E69));
            const ui::Anchor left{{0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}};
            engine::RectTransform& disc =
                ui::MakeRect(s, entry.Owner(), "NumberDisc", left, {6.0f, 0.0f}, {44.0f, 44.0f});
            ui::AddImage(disc, "marks/disc", colors::kBackground).preserveAspect = true;
            engine::RectTransform& number = ui::MakeRect(s, disc.Owner(), "Number", ui::kStretch, {}, {});
            engine::TextLabel& label = ui::AddText(number, "", ui::type::kBody, colors::kText);
            label.shrinkToFit = true;
            // The upper half of the card, with `bestBox` as the lower half, each 28 high. The text
            // starts at 58, clear of the disc that ends at 6 + 44 = 50, and is 216 - 92 = 124
            // wide, which leaves the right end for the tick.
            const ui::Anchor nameBox{{0.0f, 0.5f}, {1.0f, 1.0f}, {0.0f, 0.5f}};
            engine::RectTransform& name =
                ui::MakeRect(s, entry.Owner(), "Name", nameBox, {58.0f, -1.0f}, {-92.0f, 0.0f});
            engine::TextLabel& nameText =
                ui::AddText(name, "", ui::type::kBody, colors::kText, engine::TextAlignment::MiddleLeft);
            nameText.shrinkToFit = true;
            const ui::Anchor bestBox{{0.0f, 0.0f}, {1.0f, 0.5f}, {0.0f, 0.5f}};
            engine::RectTransform& best =
                ui::MakeRect(s, entry.Owner(), "Best", bestBox, {58.0f, 2.0f}, {-92.0f, 0.0f});
            engine::TextLabel& bestText =
                ui::AddText(best, "", ui::type::kCaption, colors::Hex(0xE8DCC4), engine::TextAlignment::MiddleLeft);
            bestText.shrinkToFit = true;
            const ui::Anchor corner{{1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f}};
            engine::RectTransform& done =
                ui::MakeRect(s, entry.Owner(), "Done", corner, {-10.0f, 0.0f}, {26.0f, 26.0f});
            ui::AddImage(done, "ui/tick").preserveAspect = true;
            LevelPreview& preview = entry.Owner().AddComponent<LevelPreview>();
            preview.levelNumberText = &label;
            preview.doneMark = &done.Owner();
            LevelEntryDetails& details = entry.Owner().AddComponent<LevelEntryDetails>();
            // Both helpers share the card: LevelPreview has the number and the done mark, while
            // LevelEntryDetails fills the name and best steps and looks to the preview and the
            // flow for its data.
            details.flow = f;
            details.preview = &preview;
            details.name = &nameText;
            details.best = &bestText;
            // A button, so keys and pads reach the entry as well as taps.
            engine::Button& button = entry.Owner().AddComponent<engine::Button>();
            // Finds the image added at the top of the callback, so that step must stay ahead of
            // this one; the pointer is used untested.
            engine::Image* face = entry.Owner().GetComponent<engine::Image>();
            // From here the button decides the card's colour: the image turns white and
            // normalColor repeats the shade the card was created with.
            face->color = engine::Color::White();
            button.targetImage = face;
            button.normalColor = colors::Hex(0x4A4E69);
            button.highlightedColor = colors::Hex(0xA8432B);
            // The Ref is tested at each press, so a press that arrives after the card's preview is
            // gone does nothing.
            button.onClick.AddListener([p = Ref<LevelPreview>(preview)] {
                if (p) p->LoadLevel();
            });
            return entry.Owner();
        }};
    // Switched off only after the whole tree is built, and at the root, so the shade, backing and
    // grid all show or hide with this one object.
    screen.Owner().SetActive(false);
}

}  // namespace

// Call this once per scene, with a flow and camera that live as long as the UI: pointers go both
// ways, and levelCheckboxes and keepClear are appended to, not replaced. levelCount sets only the
// number of progress ticks; the level cards come from LevelOverview.
void BuildGamePanels(engine::Scene& scene, LevelController& flow, BoardCamera& fit, int levelCount) {
    engine::SceneObject& canvas = ui::MakeCanvas(scene, "UI");
    canvas.GetComponent<engine::Canvas>()->fitSafeArea = true;

    // First, so every button drawn later lies in front of it; a tap anywhere counts.
    engine::RectTransform& tap = ui::MakeRect(scene, canvas, game_names::kClickToContinue, ui::kStretch, {}, {});
    // The canvas is fitted to the safe area, which would leave a strip at the screen's edge where
    // a tap did not count.
    tap.ignoreSafeArea = true;
    tap.Owner().AddComponent<ClickToContinue>();
    flow.ClickToContinue = &tap.Owner();

    // Everything below the top bar, less what sits on it: the sticks in the
    // bottom corners, the hints between them, the speedrun times at the left.
    fit.boardArea = &ui::MakeInset(scene, canvas, ui_names::kBoardArea, 8.0f, 8.0f, kTopBar, 0.0f);
    // Registers a rectangle the board must not cover, with an optional test for when that holds.
    // The sticks and hints pass no test; the speedrun labels do.
    auto keep = [&](engine::SceneObject& o, std::function<bool()> when = {}) {
        fit.keepClear.push_back({o.GetComponent<engine::RectTransform>(), std::move(when)});
    };
    // The sticks register rectangles made for this purpose, not their pads, so the space kept free
    // can differ from the area that takes touches.
    keep(ui::MakeStickKeepClear(scene, canvas, true));
    keep(ui::MakeStickKeepClear(scene, canvas, false));
    MakeProgressRow(scene, canvas, flow, levelCount);
    flow.LeftMove = &ui::MakeStick(scene, canvas, ui_names::kLeftStick, "<Gamepad>/leftStick", true);
    flow.RightMove = &ui::MakeStick(scene, canvas, ui_names::kRightStick, "<Gamepad>/rightStick", false);
    MakeHints(scene, canvas, flow);
    // Needs MakeHints to have run. Were it moved earlier, the wrapper would still be empty, the
    // test would fail quietly and the board could lie under the hints.
    if (HideShowRectTransform* hints = flow.controlTextWrapper.Get()) keep(hints->Owner());
    MakeScreens(scene, canvas, flow);
    MakeSpeedrunLabels(scene, canvas);
    // Find has to succeed here, so MakeSpeedrunLabels must come first. The preference is read
    // whenever the test is called, not once at build time, so switching speedruns on or off later
    // changes whether this corner is kept free. The lambda refers to the scene's preferences and
    // must not outlive them.
    keep(*scene.Find("SpeedRunner"), [&prefs = scene.Prefs()] { return prefs.HasKey(prefkeys::kSpeedrun); });
    // Last on this canvas, so when opened it covers the sticks, hints and screens made before it.
    MakeLevelSelect(scene, canvas, flow);

    // The curtain covers everything until the flow fades it away.
    engine::SceneObject& top = ui::MakeCanvas(scene, "CurtainCanvas", 100);
    engine::RectTransform& curtainRect = ui::MakeRect(scene, top, "StageCurtain", ui::kStretch, {}, {});
    // Uses the same colour as the backdrop's base, so fading the curtain reads as the scene
    // appearing out of its own background.
    engine::Image& curtainImage = ui::AddImage(curtainRect, "", colors::kBackground);
    StageCurtain& curtain = curtainRect.Owner().AddComponent<StageCurtain>();
    curtain.m_Image = &curtainImage;
    flow.stageCurtain = &curtain;
}

}  // namespace halfway
