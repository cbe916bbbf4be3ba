#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/game_types.h"
#include "engine/headless/headless_backend.h"
#include "level_format/level_data.h"
#include "sim/event_recorder.h"
#include "sim/sim_script.h"

namespace engine {
class InputDevice;
}

namespace halfway {
class Level;
}

namespace halfway {
struct GameContext;
}

namespace halfway::sim {

struct SessionOptions {
    float frameTime = engine::HeadlessBackend::kDefaultFrameTime;
    // Unset: the store stays in memory and the player's saved game is never touched.
    std::optional<std::filesystem::path> prefsFolder;
    // Set: the level runs inside the whole one-level scene (camera, UI,
    // drawing) at this screen size, so its frames can be pictured.
    std::optional<engine::Vec2> screenSize;
    // Runs on the fresh game's context before its scene is built (a test's
    // starting flags).
    std::function<void(GameContext&)> beforeBuild;
};

// The screen the game runs on in a game session, unless options say otherwise.
inline constexpr engine::Vec2 kGameScreen{1200.0f, 800.0f};

// One level running headless with the real components, driven by script
// commands through a virtual gamepad and keyboard. The level's first frame
// runs when the session is made.
class Session {
public:
    Session(const LevelData& level, SessionOptions options = {});
    // The whole game, as `make play` runs it: title, flow and every level of
    // the list, from a fresh launch.
    Session(std::vector<LevelData> gameLevels, SessionOptions options = {});
    ~Session();

    // Runs one command; Dump commands return the state line, others "".
    std::string Run(const Command& command);
    // The whole state as one JSON line (docs/sim.md).
    std::string DumpState() const;

    engine::HeadlessBackend& Backend() { return *backend_; }
    // The level being played; in a game session only while one is live.
    Level* LiveLevel() const;
    Level& GetLevel() { return *LiveLevel(); }
    bool IsGame() const { return game_; }
    const EventRecorder& Recorder() const { return recorder_; }
    // Drops the sounds, events and particles heard so far and the voices that
    // have ended, so a long replay keeps only what is still to come;
    // `complete` stays.
    void ForgetRecorded() {
        recorder_.Forget();
        backend_->Audio().ForgetEnded();
    }

    // Longest a settle waits for timers, routines and tweens to run out.
    static constexpr float kSettleLimitSeconds = 30.0f;

private:
    // The fresh scene's game, before anything is built in it.
    void Prepare(engine::Scene& scene);
    void Launch(std::optional<engine::PrefsStore> keep);
    void Relaunch();
    std::string RunGameCommand(const Command& command);
    Vec2 ScreenSize() const;
    void Tap(Vec2 at);
    void Drag(Vec2 from, Vec2 to, int frames);
    void PressPad(std::string_view button);
    engine::Vec2 ToUi(engine::Vec2 screen) const;
    void Press(std::string_view path);
    void PressBound(std::string_view actionName, std::string_view rebindableName);
    void PushStick(bool left, engine::Vec2 value);

    EventRecorder recorder_;  // made first: hears the level from its first frame
    std::unique_ptr<engine::HeadlessBackend> backend_;
    engine::InputDevice* pad_ = nullptr;
    engine::InputDevice* keyboard_ = nullptr;
    Level* level_ = nullptr;
    std::size_t firstLogLine_ = 0;
    bool game_ = false;
    std::vector<LevelData> gameLevels_;
    SessionOptions options_;
};

}  // namespace halfway::sim
