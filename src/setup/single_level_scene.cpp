/*
 * Builds a scene with one level and what is needed to play it: input components, a canvas with
 * sticks, hints and a solved message, and a camera fitted to the board. The UI comes before the
 * camera because the camera is handed pointers to its rectangles, the area to fill and the parts
 * to keep clear. Once the message is up, PlayAgainPrompt calls options.onContinue or, when that is
 * unset, reloads the scene.
 */
#include "setup/single_level_scene.h"

#include "board/game_context.h"
#include "board/level.h"
#include "board/tile_pool.h"
#include "common/game_colors.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/ui/click_target.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "flow/save_load_data.h"
#include "input/control_display.h"
#include "input/input_method_controller.h"
#include "input/keyboard_sticks.h"
#include "input/screen_movement.h"
#include "presentation/board_camera.h"
#include "setup/level_dressing.h"
#include "setup/level_prefab.h"
#include "setup/palette.h"
#include "setup/play_again_prompt.h"
#include "setup/play_controls.h"
#include "setup/ui_build.h"

namespace halfway {
namespace {

// Canvas units at the 1200x800 reference size.
constexpr float kTopBar = 96.0f;  // as in the game
using ui::kBottomBar;
using ui::kSideSpace;

engine::SceneObject& MakeHints(engine::Scene& scene, engine::SceneObject& canvas) {
    // Fits between the two stick corners: 1200 - 2 * 268 = 664 wide. At 48 tall and 8 up, it
    // leaves 8 units free above and below within the 64-unit bottom bar.
    engine::RectTransform& hints =
        ui::MakeRect(scene, canvas, "ControlHints", ui::kBottomCenter, {0.0f, 8.0f},
                     {ui::kReferenceResolution.x - 2.0f * ui::kSideSpace, ui::kBottomBar - 16.0f});
    ui::AddControlHints(scene, hints.Owner());
    return hints.Owner();
}

void MakeSolvedMessage(engine::Scene& scene, engine::SceneObject& canvas, const SingleLevelOptions& options) {
    // The prompt sits on an object of its own, outside the catcher, so hiding the message does not
    // disable the component that waits for the level to end.
    PlayAgainPrompt& prompt = scene.CreateObject("PlayAgainPrompt").AddComponent<PlayAgainPrompt>();
    prompt.onContinue = options.onContinue;
    // The whole screen takes the tap, but only while the message shows.
    engine::RectTransform& catcher = ui::MakeRect(scene, canvas, ui_names::kSolved, ui::kStretch, {}, {});
    catcher.ignoreSafeArea = true;
    // Holds a Ref and tests it at each click, so a click that finds the prompt gone does nothing.
    catcher.Owner().AddComponent<engine::ClickTarget>().onClick = [p = Ref<PlayAgainPrompt>(prompt)] {
        if (p) p->PlayAgain();
    };
    // The panel hangs under the catcher, so one SetActive shows or hides it all. The title ends 94
    // units from the top and the second line ends 74 from the bottom, which leaves 12 of the 180
    // between them.
    engine::RectTransform& panel = ui::MakeRect(scene, catcher.Owner(), "Panel", ui::kCenter, {}, {520, 180});
    ui::AddImage(panel, "ui/panel", colors::Hex(0x2B2D42, 0.92f));
    engine::RectTransform& title = ui::MakeRect(scene, panel.Owner(), "Title", ui::kTopCenter, {0, -24}, {480, 70});
    ui::AddText(title, "You met halfway!", ui::type::kTitle, colors::kText);
    engine::RectTransform& again = ui::MakeRect(scene, panel.Owner(), "Again", ui::kBottomCenter, {0, 24}, {480, 50});
    ui::AddText(again, options.continueText, ui::type::kBody, colors::kTextDim);
    prompt.message = &catcher.Owner();
    catcher.Owner().SetActive(false);
}

}  // namespace

void BuildSingleLevelScene(engine::Scene& scene, const LevelData& data, const SingleLevelOptions& options) {
    // The level flow's setting, which the hands copy when they start.
    GameContext::Of(scene).levelController.noLengthRemainingColor = colors::kNoLength;
    SaveLoadData::ListenToRules(scene);
    scene.Build([&] {
        AssignPalette(scene.CreateObject("TilePool").AddComponent<TilePool>());
        scene.CreateObject("InputMethodController").AddComponent<InputMethodController>();
        scene.CreateObject("KeyboardSticks").AddComponent<KeyboardSticks>();

        engine::SceneObject& canvas = ui::MakeCanvas(scene, "UI");
        canvas.GetComponent<engine::Canvas>()->fitSafeArea = true;
        // Laid out as the game lays out a level, so pictures show it the same.
        engine::RectTransform& area = ui::MakeInset(scene, canvas, ui_names::kBoardArea, 8.0f, 8.0f, kTopBar, 0.0f);
        // Centred in the 96-unit top bar: 96 - 24 = 72 tall and 12 down, so 12 units stay free
        // above and below.
        engine::RectTransform& name = ui::MakeRect(scene, canvas, ui_names::kLevelName, ui::kTopCenter, {0.0f, -12.0f},
                                                   {ui::kReferenceResolution.x - 2.0f * kSideSpace, kTopBar - 24.0f});
        ui::AddText(name, data.name, ui::type::kHeading, colors::kText).richText =
            false;  // from the file: shown as written
        ui::MakeStick(scene, canvas, ui_names::kLeftStick, "<Gamepad>/leftStick", true);
        ui::MakeStick(scene, canvas, ui_names::kRightStick, "<Gamepad>/rightStick", false);
        engine::SceneObject& keepLeft = ui::MakeStickKeepClear(scene, canvas, true);
        engine::SceneObject& keepRight = ui::MakeStickKeepClear(scene, canvas, false);
        engine::SceneObject& hints = MakeHints(scene, canvas);
        MakeSolvedMessage(scene, canvas, options);

        engine::SceneObject& cameraObject = scene.CreateObject("Main Camera");
        cameraObject.AddComponent<engine::Camera>().backgroundColor = colors::kBackground;
        BoardCamera& fit = cameraObject.AddComponent<BoardCamera>();
        fit.boardArea = &area;
        // The board area runs down to the bottom edge (inset 0), so these rectangles are what keep
        // the board off the sticks' corners and the hints.
        for (engine::SceneObject* o : {&keepLeft, &keepRight, &hints})
            fit.keepClear.push_back({o->GetComponent<engine::RectTransform>(), {}});
        // Worked out from the level data, so the fit does not depend on the level object, which is
        // built after it.
        fit.board = BoardBounds(data);

        Level& level = BuildLevel(scene, nullptr, data);
        DressLevel(level, data);
    });
}

}  // namespace halfway
