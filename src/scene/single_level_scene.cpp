/*
 * Builds a complete scene for playing one level: input objects, the UI canvas, a camera fitted to
 * the board, and the level itself. BuildSingleLevelScene drives it and the helpers above it each
 * add one part of the canvas. The UI comes before the camera because BoardCamera needs the
 * board-area rectangle, and the level comes last, built and then dressed from the same LevelData.
 * The stick and bar sizes are shared by the board area, the hints and the level name, which keeps
 * them from overlapping.
 */
#include "scene/single_level_scene.h"

#include "board/level.h"
#include "board/tile_pool.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/ui/click_target.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "flow/level_controller.h"
#include "input/control_display.h"
#include "input/input_method_controller.h"
#include "input/keyboard_sticks.h"
#include "input/screen_movement.h"
#include "presentation/board_camera.h"
#include "presentation/game_colors.h"
#include "scene/level_dressing.h"
#include "scene/level_prefab.h"
#include "scene/palette.h"
#include "scene/play_again_prompt.h"
#include "scene/ui_build.h"

namespace halfway {
namespace {

// Canvas units at the 1200x800 reference size.
constexpr float kStickSize = 220.0f;
constexpr float kStickMargin = 24.0f;
constexpr float kKnobSize = 92.0f;
constexpr float kTopBar = 84.0f;
constexpr float kBottomBar = 64.0f;
// Width kept free at each side for a stick with a margin on both sides of it: 220 + 2 * 24 = 268
// units.
constexpr float kSideSpace = kStickSize + 2.0f * kStickMargin;

void MakeStick(engine::Scene& scene, engine::SceneObject& canvas, const char* name, const char* path, bool left) {
    const ui::Anchor corner = left ? ui::kBottomLeft : ui::kBottomRight;
    // The pad's own corner is the anchor, so the inward direction is +x on the left and -x on the
    // right.
    const engine::Vec2 at{left ? kStickMargin : -kStickMargin, kStickMargin};
    engine::RectTransform& pad = ui::MakeRect(scene, canvas, name, corner, at, {kStickSize, kStickSize});
    ui::AddImage(pad, "ui/stick_base", colors::kStick).preserveAspect = true;
    engine::RectTransform& knob = ui::MakeRect(scene, pad.Owner(), "Knob", ui::kCenter, {}, {kKnobSize, kKnobSize});
    ui::AddImage(knob, "ui/stick_knob", left ? colors::kLeftHand : colors::kRightHand).preserveAspect = true;
    ScreenMovement& stick = pad.Owner().AddComponent<ScreenMovement>();
    stick.m_ControlPath = path;
    stick.knob = &knob;
    // (220 - 92) / 2 = 64 units, the distance at which the centred knob touches the pad's rim.
    stick.knobTravel = (kStickSize - kKnobSize) * 0.5f;
}

void MakeHints(engine::Scene& scene, engine::SceneObject& canvas) {
    // Fits between the two stick columns and inside the bottom bar: 1200 - 2 * 268 = 664 wide and
    // 64 - 16 = 48 high, raised 8 so that the gap is equal above and below.
    engine::RectTransform& hints =
        ui::MakeRect(scene, canvas, "ControlHints", ui::kBottomCenter, {0.0f, 8.0f},
                     {ui::kReferenceResolution.x - 2.0f * kSideSpace, kBottomBar - 16.0f});
    ControlDisplay& display = hints.Owner().AddComponent<ControlDisplay>();
    engine::RectTransform& keys = ui::MakeRect(scene, hints.Owner(), ui_names::kKeyboardHints, ui::kStretch, {}, {});
    ui::AddText(keys, "WASD left hand   \u2190\u2191\u2193\u2192 right hand   E undo   R restart", 22.0f,
                colors::kTextDim);
    engine::RectTransform& pad = ui::MakeRect(scene, hints.Owner(), ui_names::kGamepadHints, ui::kStretch, {}, {});
    ui::AddText(pad, "Left stick left hand   Right stick right hand   Start accept", 22.0f, colors::kTextDim);
    // Both lines stretch over the same rectangle and would print on top of each other if shown
    // together, so ControlDisplay gets the two objects separately and can switch between them.
    display.Keyboard = &keys.Owner();
    display.Gamepad = &pad.Owner();
}

// Builds the end-of-level message as a full-screen click catcher with the panel inside it. The
// prompt component sits on an object of its own, outside the catcher, so switching the catcher off
// does not switch off the component that has to show it.
void MakeSolvedMessage(engine::Scene& scene, engine::SceneObject& canvas, const SingleLevelOptions& options) {
    PlayAgainPrompt& prompt = scene.CreateObject("PlayAgainPrompt").AddComponent<PlayAgainPrompt>();
    prompt.onContinue = options.onContinue;
    // The whole screen takes the tap, but only while the message shows.
    engine::RectTransform& catcher = ui::MakeRect(scene, canvas, ui_names::kSolved, ui::kStretch, {}, {});
    // The handler outlives this function, so it holds a Ref and tests it before use; a tap does
    // nothing once the prompt is gone.
    catcher.Owner().AddComponent<engine::ClickTarget>().onClick = [p = Ref<PlayAgainPrompt>(prompt)] {
        if (p) p->PlayAgain();
    };
    engine::RectTransform& panel = ui::MakeRect(scene, catcher.Owner(), "Panel", ui::kCenter, {}, {520, 180});
    ui::AddImage(panel, "ui/panel", colors::Hex(0x2B2D42, 0.92f));
    engine::RectTransform& title = ui::MakeRect(scene, panel.Owner(), "Title", ui::kTopCenter, {0, -24}, {480, 70});
    ui::AddText(title, "You met halfway!", 44.0f, colors::kText);
    engine::RectTransform& again = ui::MakeRect(scene, panel.Owner(), "Again", ui::kBottomCenter, {0, 24}, {480, 50});
    ui::AddText(again, options.continueText, 24.0f, colors::kTextDim);
    // The prompt is given the catcher, not the panel, so showing or hiding the message also turns
    // the tap area on or off.
    prompt.message = &catcher.Owner();
    catcher.Owner().SetActive(false);
}

}  // namespace

void BuildSingleLevelScene(engine::Scene& scene, const LevelData& data, const SingleLevelOptions& options) {
    // The level flow's setting, which the hands copy when they start.
    LevelController::noLengthRemainingColor = colors::kNoLength;
    scene.Build([&] {
        AssignPalette(scene.CreateObject("TilePool").AddComponent<TilePool>());
        scene.CreateObject("InputMethodController").AddComponent<InputMethodController>();
        scene.CreateObject("KeyboardSticks").AddComponent<KeyboardSticks>();

        engine::SceneObject& canvas = ui::MakeCanvas(scene, "UI");
        // The part of the canvas the board may fill: at the reference size 1200 - 2 * 268 = 664
        // wide and 800 - 84 - 64 = 652 high.
        engine::RectTransform& area =
            ui::MakeInset(scene, canvas, ui_names::kBoardArea, kSideSpace, kSideSpace, kTopBar, kBottomBar);
        engine::RectTransform& name =
            ui::MakeRect(scene, canvas, ui_names::kLevelName, ui::kTopCenter, {0.0f, -12.0f},
                         {ui::kReferenceResolution.x - 2.0f * kSideSpace, kTopBar - 24.0f});
        ui::AddText(name, data.name, 40.0f, colors::kText);
        MakeStick(scene, canvas, ui_names::kLeftStick, "<Gamepad>/leftStick", true);
        MakeStick(scene, canvas, ui_names::kRightStick, "<Gamepad>/rightStick", false);
        MakeHints(scene, canvas);
        // Made last on this canvas so that it lies in front of the sticks and hints and gets the
        // tap first.
        MakeSolvedMessage(scene, canvas, options);

        engine::SceneObject& cameraObject = scene.CreateObject("Main Camera");
        cameraObject.AddComponent<engine::Camera>().backgroundColor = colors::kBackground;
        BoardCamera& fit = cameraObject.AddComponent<BoardCamera>();
        fit.boardArea = &area;
        // The bounds come from the level data, not from built objects, so the camera can be set up
        // before the level exists.
        fit.board = BoardBounds(data);

        Level& level = BuildLevel(scene, nullptr, data);
        DressLevel(level, data);
    });
}

}  // namespace halfway
