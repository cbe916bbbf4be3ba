#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/headless/recording_audio_output.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene.h"

namespace engine {

// Runs a scene without a display or audio device, one fixed frame at a time,
// so tests, tools and the solver see exactly the same sequence every run.
// Sounds go to a recording output that keeps a log of what was played.
class HeadlessBackend {
public:
    static constexpr float kDefaultFrameTime = 1.0f / 60.0f;

    // Preferences stay in memory unless a directory is given.
    explicit HeadlessBackend(float frameTime = kDefaultFrameTime);
    HeadlessBackend(std::filesystem::path prefsDirectory, float frameTime = kDefaultFrameTime);
    // With a store the caller already holds (a tool's fresh start that keeps
    // an in-memory store).
    HeadlessBackend(PrefsStore prefs, float frameTime);
    ~HeadlessBackend();

    Scene& GetScene() { return *scene_; }
    NullPlatform& GetPlatform() { return platform_; }
    PrefsStore& Prefs() { return prefs_; }
    RecordingAudioOutput& Audio() { return audio_; }
    float FrameTime() const { return frameTime_; }

    // Ends the scene (its components may still write to the store) and hands
    // the store over; the backend is of no more use afterwards.
    PrefsStore TakePrefs();

    void Step(int frames = 1);
    // Runs as many whole frames as it takes for `seconds` to pass.
    void AdvanceSeconds(float seconds);
    // Steps until `done` answers true; returns the frames run, or -1 when
    // `maxFrames` passed first.
    int RunUntil(const std::function<bool()>& done, int maxFrames);

private:
    void Attach();

    float frameTime_;
    NullPlatform platform_;
    PrefsStore prefs_;
    RecordingAudioOutput audio_;
    std::unique_ptr<Scene> scene_;
};

}  // namespace engine
