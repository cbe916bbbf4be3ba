// The parts of a sim session that drive the whole game: launching it as a
// fresh process would, pointer taps and drags, pad buttons, reloads and
// relaunches.
#include "engine/input/input_system.h"
#include "engine/log/log.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/event_system.h"
#include "setup/game_scene.h"
#include "sim/sim_session.h"

namespace halfway::sim {

namespace {
constexpr int kTouch = 0;  // the pointer taps and drags use
}

void Session::Launch(std::optional<engine::PrefsStore> keep) {
    if (keep) {
        backend_ = std::make_unique<engine::HeadlessBackend>(std::move(*keep), options_.frameTime);
    } else if (options_.prefsFolder) {
        backend_ = std::make_unique<engine::HeadlessBackend>(*options_.prefsFolder, options_.frameTime);
    } else {
        backend_ = std::make_unique<engine::HeadlessBackend>(options_.frameTime);
    }
    engine::Scene& scene = backend_->GetScene();
    engine::InputSystem& input = scene.Input();
    pad_ = &input.AddDevice(engine::DeviceLayout::Gamepad, "Sim Gamepad");
    keyboard_ = &input.AddDevice(engine::DeviceLayout::Keyboard, "Sim Keyboard");
    Prepare(scene);
    const std::vector<LevelData>* levels = &gameLevels_;
    scene.SetBuilder([levels](engine::Scene& s) { BuildGameScene(s, *levels); });
    scene.Load();
    // As a window would, every frame: a reload brings new canvases.
    scene.AddHook(engine::FramePhase::Input,
                  [size = ScreenSize()](engine::Scene& s) { engine::PrepareScreen(s, size); });
    engine::PrepareScreen(scene, ScreenSize());
    backend_->Step();
}

void Session::Relaunch() {
    // A new process reads the store from disk; an in-memory one is carried
    // over as a disk would keep it.
    std::optional<engine::PrefsStore> keep;
    recorder_.Listen(nullptr);  // the game it heard goes with its process
    if (options_.prefsFolder)
        backend_.reset();
    else
        keep = backend_->TakePrefs();
    backend_.reset();
    Launch(std::move(keep));
}

engine::Vec2 Session::ScreenSize() const { return options_.screenSize.value_or(kGameScreen); }

engine::Vec2 Session::ToUi(engine::Vec2 screen) const { return {screen.x, ScreenSize().y - screen.y}; }

void Session::Tap(engine::Vec2 at) {
    engine::EventSystem& events = backend_->GetScene().Events();
    events.QueuePointerDown(kTouch, ToUi(at));
    backend_->Step();
    events.QueuePointerUp(kTouch, ToUi(at));
    backend_->Step();
}

void Session::Drag(engine::Vec2 from, engine::Vec2 to, int frames) {
    engine::EventSystem& events = backend_->GetScene().Events();
    events.QueuePointerDown(kTouch, ToUi(from));
    backend_->Step();
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        events.QueuePointerMove(kTouch, ToUi(from + (to - from) * t));
        backend_->Step();
    }
    events.QueuePointerUp(kTouch, ToUi(to));
    backend_->Step();
}

void Session::PressPad(std::string_view button) {
    engine::InputSystem& input = backend_->GetScene().Input();
    const std::string_view control = PadControlOf(button);
    if (control.starts_with("dpad/")) {
        const std::string_view side = control.substr(5);
        const engine::Vec2 d = side == "up"     ? engine::Vec2{0, 1}
                               : side == "down" ? engine::Vec2{0, -1}
                               : side == "left" ? engine::Vec2{-1, 0}
                                                : engine::Vec2{1, 0};
        input.QueueValue(*pad_, "dpad", d);
        backend_->Step();
        input.QueueValue(*pad_, "dpad", engine::Vec2{});
        backend_->Step();
        return;
    }
    input.SetButton(*pad_, control, true);
    backend_->Step();
    input.SetButton(*pad_, control, false);
    backend_->Step();
}

std::string Session::RunGameCommand(const Command& c) {
    using Kind = Command::Kind;
    switch (c.kind) {
        case Kind::Accept:
            // The tap presses Accept's control; the press lands in the next
            // frame and lets go in the one after.
            Tap(ScreenSize() * 0.5f);
            backend_->Step(2);
            break;
        case Kind::Tap:
            Tap(c.from);
            break;
        case Kind::Drag:
            Drag(c.from, c.to, c.frames);
            break;
        case Kind::Pad:
            PressPad(c.key);
            break;
        case Kind::Reload:
            backend_->GetScene().RequestReload();
            backend_->Step();
            break;
        case Kind::Relaunch:
            if (game_) {
                Relaunch();
            } else {
                engine::Log::Error("sim: relaunch needs the whole game (sim --game).");
                backend_->Step(2);
            }
            break;
        default:
            break;
    }
    return {};
}

}  // namespace halfway::sim
