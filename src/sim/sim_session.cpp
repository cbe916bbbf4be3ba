/*
 * Runs a headless backend with a virtual gamepad and keyboard, and turns script commands into
 * device input and stepped frames. A single-level session builds its scene here, while a
 * whole-game session starts through Launch. Run hands each command to its handler; undo and
 * restart go through PressBound, which looks up the bound control and passes it to Press.
 */
#include "sim/sim_session.h"

#include <fmt/format.h>

#include <cmath>

#include "board/game_context.h"
#include "board/level.h"
#include "board/tile_pool.h"
#include "engine/input/control_path.h"
#include "engine/input/input_action.h"
#include "engine/input/input_system.h"
#include "engine/log/log.h"
#include "engine/render/scene_renderer.h"
#include "flow/save_load_data.h"
#include "hands/hand_movement.h"
#include "input/game_controls.h"
#include "input/player_actions.h"
#include "setup/level_prefab.h"
#include "setup/palette.h"
#include "setup/single_level_scene.h"
#include "undo/step_stack.h"

namespace halfway::sim {

// The devices and the recorder are in place before the scene is built, and the first Step comes
// last, so the recorder hears what the level does in its first frame.
Session::Session(const LevelData& level, SessionOptions options)
    : firstLogLine_(engine::Log::Lines().size()), options_(std::move(options)) {
    backend_ = options_.prefsFolder
                   ? std::make_unique<engine::HeadlessBackend>(*options_.prefsFolder, options_.frameTime)
                   : std::make_unique<engine::HeadlessBackend>(options_.frameTime);
    engine::Scene& scene = backend_->GetScene();
    engine::InputSystem& input = scene.Input();
    pad_ = &input.AddDevice(engine::DeviceLayout::Gamepad, "Sim Gamepad");
    keyboard_ = &input.AddDevice(engine::DeviceLayout::Keyboard, "Sim Keyboard");
    Prepare(scene);
    if (options_.screenSize) {
        BuildSingleLevelScene(scene, level);
        level_ = scene.FindComponents<Level>().front();
        engine::PrepareScreen(scene, *options_.screenSize);
    } else {
        // Without a screen size the scene gets a tile pool and the level, and BuildLevel returns
        // the Level itself, so no search is needed.
        scene.Build([&] {
            AssignPalette(scene.CreateObject("TilePool").AddComponent<TilePool>());
            level_ = &BuildLevel(scene, nullptr, level);
        });
    }
    backend_->Step();  // the level starts: both hands spawn and record
}

Session::Session(std::vector<LevelData> gameLevels, SessionOptions options)
    : firstLogLine_(engine::Log::Lines().size()),
      game_(true),
      gameLevels_(std::move(gameLevels)),
      options_(std::move(options)) {
    Launch(std::nullopt);
}

// Runs before any member is destroyed, so the recorder stops listening while backend_ still
// exists; backend_ is declared after recorder_ and is therefore destroyed first.
Session::~Session() { recorder_.Listen(nullptr); }

void Session::Prepare(engine::Scene& scene) {
    GameContext& game = GameContext::Of(scene);
    // Heard before any component subscribes, as a listener from outside the game.
    recorder_.Listen(&game);
    SaveLoadData::ListenToRules(scene);
    if (options_.beforeBuild) options_.beforeBuild(game);
}

// Queues the value without running a frame; the caller decides when to Step.
void Session::PushStick(bool left, engine::Vec2 value) {
    backend_->GetScene().Input().QueueValue(*pad_, left ? "leftStick" : "rightStick", value);
}

// Accepts a control path for either device, or a bare key name without a slash, which goes to the
// keyboard.
void Session::Press(std::string_view path) {
    engine::InputSystem& input = backend_->GetScene().Input();
    const auto parsed = engine::ParseControlPath(path);
    engine::InputDevice* device = nullptr;
    std::string control;
    if (parsed && engine::EqualsIgnoreCase(parsed->layout, "Gamepad")) {
        device = pad_;
        control = parsed->control;
    } else if (parsed && engine::EqualsIgnoreCase(parsed->layout, "Keyboard")) {
        device = keyboard_;
        control = parsed->control;
    } else if (!parsed && !path.empty() && path.find('/') == std::string_view::npos) {
        device = keyboard_;  // a bare key name
        control = std::string(path);
    }
    if (device == nullptr || device->FindControl(control) == nullptr) {
        engine::Log::Error("sim: there is no key or button \"{0}\" to press.", path);
        // A failed press still takes two frames, as a successful one does, so the timing of the
        // rest of the script does not shift.
        backend_->Step(2);
        return;
    }
    // Down for one frame and up for the next, so the game gets a frame to see each change.
    input.SetButton(*device, control, true);
    backend_->Step();
    input.SetButton(*device, control, false);
    backend_->Step();
}

// A game session searches afresh on each call, since reloads and relaunches can replace the level.
// The result is null when no level is active.
Level* Session::LiveLevel() const {
    if (!game_) return level_;
    for (Level* level : backend_->GetScene().FindComponents<Level>()) {
        if (level->IsActiveAndEnabled()) return level;
    }
    return nullptr;
}

void Session::PressBound(std::string_view actionName, std::string_view rebindableName) {
    // In the whole game the player's bindings (the menu's rows) are the ones
    // that act; a lone level has only the step stack's own.
    engine::InputAction* action = nullptr;
    if (engine::SceneObject* host = backend_->GetScene().Find("GameControls"))
        if (GameControls* controls = host->GetComponent<GameControls>()) action = controls->Action(rebindableName);
    Level* level = LiveLevel();
    StepStack* stack = level ? level->Owner().GetComponent<StepStack>() : nullptr;
    if (!action && stack && stack->inputActions) action = stack->inputActions->FindAction(actionName, false);
    // The first binding is the one pressed, with the player's override applied if there is one;
    // further bindings are ignored.
    const std::string path = action && !action->Bindings().empty() ? action->Bindings()[0].EffectivePath() : "";
    if (path.empty()) {
        engine::Log::Error("sim: {0} is bound to nothing.", actionName);
        backend_->Step(2);
        return;
    }
    Press(path);
}

std::string Session::Run(const Command& c) {
    using Kind = Command::Kind;
    switch (c.kind) {
        case Kind::Push:
            // One frame pushed and one frame centred, so two pushes in a row are separate
            // movements of the stick.
            PushStick(c.left, c.value);
            backend_->Step();
            PushStick(c.left, {});
            backend_->Step();
            break;
        case Kind::Stick:
            // No frame runs here: the value stays on the stick through later commands until
            // another one changes it.
            PushStick(c.left, c.value);
            break;
        case Kind::Frames:
            backend_->Step(c.frames);
            break;
        case Kind::Wait:
            backend_->AdvanceSeconds(c.seconds);
            break;
        case Kind::Key:
            Press(c.key);
            break;
        case Kind::Undo:
            PressBound("UndoMove", "Undo");
            break;
        case Kind::Restart:
            PressBound("RestartLevel", "Restart");
            break;
        case Kind::Settle: {
            engine::Scene& scene = backend_->GetScene();
            // Turns the time limit into whole frames, rounding up: at 0.25 s a frame, 30 s gives
            // 120 frames. The cap ends the wait even if work is still pending.
            const int limit = static_cast<int>(std::ceil(kSettleLimitSeconds / backend_->FrameTime()));
            backend_->RunUntil([&] { return !scene.HasPendingWork(); }, limit);
            break;
        }
        case Kind::Dump:
            return DumpState();
        case Kind::Accept:
        case Kind::Tap:
        case Kind::Drag:
        case Kind::Pad:
        case Kind::Reload:
        case Kind::Relaunch:
            return RunGameCommand(c);
    }
    return {};
}

}  // namespace halfway::sim
