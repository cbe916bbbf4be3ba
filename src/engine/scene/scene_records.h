#pragma once

// The scene's records of pending work, shared by its .cpp files only.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "engine/log/log.h"
#include "engine/scene/scene.h"

namespace engine {

struct Scene::TimedCall {
    Component* owner = nullptr;
    std::weak_ptr<const void> life;
    std::string name;
    double due = 0.0;
    std::uint64_t seq = 0;
    std::function<void()> call;
    bool cancelled = false;
};

struct Scene::RoutineRecord {
    Component* owner = nullptr;
    std::weak_ptr<const void> life;
    std::string name;
    Routine::Handle handle;
    double resumeAt = 0.0;
    std::int64_t waitFrame = 0;  // frame in which the current wait began
    bool running = false;
    bool cancelled = false;
    bool finished = false;
};

struct Scene::Hook {
    HookId id = 0;
    FramePhase phase = FramePhase::Input;
    std::function<void(Scene&)> run;
};

namespace scene_detail {

// Frame times are floats summed into a double; a call due "now" must not slip
// to the next frame over a rounding error.
inline constexpr double kTimeSlack = 1e-5;

// An exception escaping game code ends that one callback, is logged, and the
// frame goes on, so one faulty handler cannot take the whole game down.
template <typename F>
void Guarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error("{0}", e.what());
    } catch (...) {
        Log::Error("Unknown error in game code.");
    }
}

}  // namespace scene_detail
}  // namespace engine
