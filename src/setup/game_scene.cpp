/*
 * Assembles the game's single scene inside one scene.Build callback and wraps each level as a
 * prefab that builds and dresses its board on demand. BuildGameScene works in order of need: the
 * camera rig comes first, then the controller that points at it, then emitters, panels, audio and
 * backdrop, and last the parts that look up objects made earlier. Levels reach the controller as
 * prefabs, while the step counter, the success stats and the hint share one read-only copy of the
 * list.
 */
#include "setup/game_scene.h"

#include <memory>

#include "board/level.h"
#include "board/tile_pool.h"
#include "common/game_colors.h"
#include "editor/editor_entry.h"
#include "engine/render/camera.h"
#include "engine/render/particle_emitter.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "flow/hint_giver.h"
#include "flow/level_controller.h"
#include "flow/save_load_data.h"
#include "input/game_controls.h"
#include "input/input_method_controller.h"
#include "input/keyboard_sticks.h"
#include "presentation/board_camera.h"
#include "presentation/haptic_feedback.h"
#include "presentation/hide_show_rect_transform.h"
#include "presentation/step_counter.h"
#include "presentation/success_stats.h"
#include "setup/game_audio.h"
#include "setup/game_backdrop.h"
#include "setup/game_panels.h"
#include "setup/level_dressing.h"
#include "setup/level_prefab.h"
#include "setup/palette.h"
#include "setup/pause_menu_ui.h"
#include "setup/ui_build.h"

namespace halfway {
namespace {

// The success view sits this far to the right of the level.
constexpr float kSuccessViewX = 25.0f;

// The position is local to the parent. Only the colours are set here; rate, speeds, gravity and
// lifetimes keep the component's defaults unless the caller changes them.
engine::ParticleEmitter& MakeEmitter(engine::Scene& scene, engine::SceneObject& parent, const char* name, Vec3 at) {
    engine::SceneObject& object = scene.CreateObject(name, &parent);
    object.SetLocalPosition(at);
    engine::ParticleEmitter& e = object.AddComponent<engine::ParticleEmitter>();
    e.colors = {colors::kLeftHand, colors::kRightHand, colors::Hex(0xFFD166), colors::Hex(0x9B5DE5),
                colors::Hex(0x2EC4B6)};
    return e;
}

// The hint shows under the level label for a few seconds.
HintGiver& MakeHint(engine::Scene& scene, LevelController& flow,
                    const std::shared_ptr<const std::vector<LevelData>>& levels) {
    // Found by name and dereferenced at once, so an object called "UI" has to exist before this
    // runs.
    engine::SceneObject& canvas = *scene.Find("UI");
    engine::RectTransform& area = ui::MakeRect(scene, canvas, "Hint", ui::kTopCenter, {0.0f, -92.0f}, {660.0f, 40.0f});
    HintGiver& hint = area.Owner().AddComponent<HintGiver>();
    engine::RectTransform& text = ui::MakeRect(scene, area.Owner(), "HintText", ui::kStretch, {}, {});
    hint.label = &ui::AddText(text, "", ui::type::kLead, colors::Hex(0xFFD166));
    // Only the text's object starts inactive. The area that carries the HintGiver stays active, so
    // the component is not switched off along with its label.
    text.Owner().SetActive(false);
    hint.flow = &flow;
    hint.levels = levels;
    return hint;
}

// Inside the level label's panel, so it slides with it.
void MakeStepCounter(LevelController& flow, const std::shared_ptr<const std::vector<LevelData>>& levels) {
    // Without a panel on the flow there is no counter, so levelTextHideShow has to be set before
    // this call.
    HideShowRectTransform* panel = flow.levelTextHideShow.Get();
    if (!panel) return;
    engine::Scene& scene = flow.GetScene();
    const ui::Anchor right{{1.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.5f}};
    engine::RectTransform& rect = ui::MakeRect(scene, panel->Owner(), "StepCounter", right, {0, 0}, {170, 0});
    StepCounter& counter = rect.Owner().AddComponent<StepCounter>();
    counter.label = &ui::AddText(rect, "", ui::type::kBody, colors::kTextDim, engine::TextAlignment::MiddleRight);
    counter.flow = &flow;
    counter.levels = levels;
}

}  // namespace

// The data moves into one immutable LevelData that the lambda holds through a shared_ptr, so it
// outlives this function and copies of the prefab share it. The board is built and then dressed on
// each instantiation, because dressing needs the finished layers and hands.
engine::Prefab MakeDressedLevelPrefab(LevelData data) {
    auto shared = std::make_shared<const LevelData>(std::move(data));
    return {shared->name, [shared](engine::Scene& scene, engine::SceneObject* parent) -> engine::SceneObject& {
                Level& level = BuildLevel(scene, parent, *shared);
                DressLevel(level, *shared);
                return level.Owner();
            }};
}

void BuildGameScene(engine::Scene& scene, const std::vector<LevelData>& levels) {
    SaveLoadData::ListenToRules(scene);
    scene.Build([&] {
        AssignPalette(scene.CreateObject("TilePool").AddComponent<TilePool>());
        scene.CreateObject("InputMethodController").AddComponent<InputMethodController>();
        scene.CreateObject("GameControls").AddComponent<GameControls>();
        scene.CreateObject("KeyboardSticks").AddComponent<KeyboardSticks>();
        scene.CreateObject("HapticFeedback").AddComponent<HapticFeedback>();

        engine::SceneObject& levelScreen = scene.CreateObject(game_names::kLevelScreen);

        // The rig is what the flow slides between the level (x = 0) and the
        // success view; the camera under it zooms to fit the live board.
        engine::SceneObject& rig = scene.CreateObject(game_names::kCameraRig);
        // The rig starts at the success view, x = 25, not at the level's x = 0.
        rig.SetLocalPosition({kSuccessViewX, 0.0f, 0.0f});
        engine::SceneObject& cameraObject = scene.CreateObject("Main Camera", &rig);
        cameraObject.AddComponent<engine::Camera>().backgroundColor = colors::kBackground;
        BoardCamera& fit = cameraObject.AddComponent<BoardCamera>();
        fit.boardRoot = &levelScreen;

        LevelController& flow = scene.CreateObject(game_names::kLevelController).AddComponent<LevelController>();
        flow.noLengthRemainingTextColor = colors::kNoLength;
        flow.cameraTransform = &rig;
        flow.levelScreen = &levelScreen;
        // Prefabs are added in the order of the list, so one index means the same level here and
        // in the shared list made below.
        for (const LevelData& data : levels) flow.levels.push_back(MakeDressedLevelPrefab(data));

        // Confetti from above the view and a burst in its middle; they ride
        // with the camera so they show wherever it is.
        engine::ParticleEmitter& above = MakeEmitter(scene, cameraObject, "GameWinAboveParticles", {0, 6, 0});
        // Both vertical speeds are negative, so the pieces fall from the start. At 40 a second
        // with lives of 3 to 5 seconds, between 120 and 200 of them are in the air once the stream
        // is steady.
        above.rate = 40.0f;
        above.spawnArea = {9.0f, 0.2f};
        above.velocityMin = {-0.5f, -2.0f};
        above.velocityMax = {0.5f, -0.5f};
        above.gravity = -1.5f;
        above.lifeMin = 3.0f;
        above.lifeMax = 5.0f;
        // DressLevel looks this object up by name to attach a MeetingBurst, so the two strings
        // have to change together.
        engine::ParticleEmitter& burst = MakeEmitter(scene, cameraObject, "GameWinExplosionParticles", {0, 0, 0});
        burst.looping = false;
        // One shot of 60 pieces. Sideways speeds are even, -5 to 5, while vertical ones run from
        // -2 to 6, so more pieces go up than down before gravity pulls them back.
        burst.burst = 60;
        burst.velocityMin = {-5.0f, -2.0f};
        burst.velocityMax = {5.0f, 6.0f};
        burst.gravity = -8.0f;
        flow.gameWinAboveParticles = &above;
        flow.gameWinExplosionParticles = &burst;

        BuildGamePanels(scene, flow, fit, static_cast<int>(levels.size()));
        if (editor::EditorOpener()) editor::AddTitleEditorButton(scene, flow);
        const GameAudio audio = BuildGameAudio(scene);
        BackgroundAnimationController& backdrop = BuildGameBackdrop(scene);
        // The parameter is only a reference to the caller's list, so the components get a copy
        // that they keep alive together.
        auto shared = std::make_shared<const std::vector<LevelData>>(levels);
        MakeStepCounter(flow, shared);
        // This reaches only the stats already in the scene; any created later would have to be
        // given the levels separately.
        for (SuccessStats* stats : scene.FindComponents<SuccessStats>()) stats->levels = shared;
        // The level select must exist by now, since the result of Find is dereferenced. C++ does
        // not fix the order in which arguments are evaluated, so MakeHint and this lookup must not
        // depend on each other.
        BuildPauseMenu(scene, flow, *scene.Find(game_names::kLevelSelect), audio, MakeHint(scene, flow, shared),
                       backdrop);
    });
}

}  // namespace halfway
