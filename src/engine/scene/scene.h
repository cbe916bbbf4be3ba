#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/prefab.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/trackable.h"

namespace engine {

class AudioOutput;
class EventSystem;
class InputSystem;
class Platform;
class PrefsStore;
class TweenManager;

// Where backends and engine systems hook into the frame.
enum class FramePhase {
    Input,   // before Start/Update: device events become actions
    Late,    // after tweens, before LateUpdate
    Render,  // after LateUpdate: the draw list is built
};

// The running scene: its objects and their components, the clock, timed calls,
// routines and tweens. One frame is Frame(dt):
//   input update, Input hooks, pointer events, Start pass, Update, routines, timed calls, tweens, Late hooks,
//   LateUpdate, Render hooks, then deferred destruction and scene reload.
class Scene {
public:
    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    // What the code running in this scene keeps per scene (a game's state,
    // its single instances), one of each type, owned by the scene and gone
    // after its objects. The engine never looks inside.
    template <typename T>
    T* FindService() const {
        for (const auto& s : services_)
            if (s.key == &ServiceKey<T>) return static_cast<T*>(s.value.get());
        return nullptr;
    }
    template <typename T>
    T& Service() {
        if (T* found = FindService<T>()) return *found;
        services_.push_back({&ServiceKey<T>, std::make_shared<T>()});
        return *static_cast<T*>(services_.back().value.get());
    }

    // Services the backend provides. They always answer: without a backend a
    // do-nothing platform, an in-memory store and a silent output stand in.
    Platform& GetPlatform() const;
    void SetPlatform(Platform* platform);
    PrefsStore& Prefs() const;
    void SetPrefs(PrefsStore* prefs);
    AudioOutput& Audio() const;
    void SetAudio(AudioOutput* audio);

    const Clock& Time() const { return clock_; }
    Clock& MutableClock() { return clock_; }
    TweenManager& Tweens() const { return *tweens_; }
    // Devices and action sets; updated at the start of every frame.
    InputSystem& Input() const { return *input_; }
    // Pointer events for the UI; dispatched right after the Input hooks.
    EventSystem& Events() const { return *events_; }

    // Objects.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    SceneObject& Instantiate(const Prefab& prefab, SceneObject* parent = nullptr);
    // Runs `build`; components made inside it wake only once it has returned,
    // so they can find each other in Awake.
    void Build(const std::function<void()>& build);

    // Destroy waits for the end of the frame; DestroyImmediate acts now.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    void DestroyImmediate(SceneObject& object);
    void DestroyImmediate(Component& component);

    // Top-level objects that belong to the scene (persistent ones excluded).
    std::vector<SceneObject*> Roots() const;
    // Every live top-level object, persistent ones included, in creation order.
    std::vector<SceneObject*> AllRoots() const;
    // The same without a copy: destroyed ones are still in it until the frame ends.
    const std::vector<std::unique_ptr<SceneObject>>& RootSlots() const { return roots_; }
    // Every component in creation order, destroyed ones too until the frame ends.
    const std::vector<Component*>& AllComponents() const { return components_; }
    // First object with this name, depth-first over the whole scene.
    SceneObject* Find(std::string_view name) const;
    template <typename T>
    std::vector<T*> FindComponents() const {
        std::vector<T*> found;
        for (Component* c : components_) {
            if (c->IsDestroyed()) continue;
            if (auto* t = dynamic_cast<T*>(c)) found.push_back(t);
        }
        return found;
    }
    // The first of them, or null: stops there rather than casting every component.
    template <typename T>
    T* FirstComponent() const {
        for (Component* c : components_) {
            if (c->IsDestroyed()) continue;
            if (auto* t = dynamic_cast<T*>(c)) return t;
        }
        return nullptr;
    }

    // The recipe of the scene. Load builds it; a reload (applied at the end
    // of the frame) destroys every non-persistent object and builds it again.
    void SetBuilder(std::function<void(Scene&)> builder);
    void Load();
    void RequestReload();
    bool ReloadPending() const { return reloadRequested_; }

    // One frame of `dt` seconds (clamped by the clock).
    void Frame(float dt);
    // The application went to the background (a phone's app switch, a hidden
    // tab: true) or came back (false). Every enabled component hears it at
    // once, outside any frame, since a paused application may get none.
    void ApplicationPause(bool paused);

    // True while any timed call, routine or tween is still to run.
    bool HasPendingWork() const;
    // The same without tweens, which are mostly presentation: a tool waiting
    // for the game to act need not wait for a label to stop wobbling.
    bool HasPendingCallsOrRoutines() const;

    using HookId = std::uint64_t;
    HookId AddHook(FramePhase phase, std::function<void(Scene&)> hook);
    void RemoveHook(HookId id);

    // Internal: used by Component.
    void ScheduleCall(Component& owner, std::string name, float delay, std::function<void()> call);
    void CancelCalls(const Component& owner, std::string_view name, bool all);
    bool HasCall(const Component& owner, std::string_view name) const;
    bool StartRoutine(Component& owner, std::string name, Routine routine);
    void StopRoutines(const Component& owner, std::string_view name, bool all);
    bool HasRoutine(const Component& owner, std::string_view name) const;

private:
    friend class SceneObject;
    friend class Component;

    struct TimedCall;
    struct RoutineRecord;
    struct Hook;

    void OnAttached(Component& component);
    void Wake(Component& component);
    void OnBecameActive(SceneObject& object);
    void OnBecameInactive(SceneObject& object);
    void SetComponentEnabled(Component& component, bool enabled);
    void Bury(std::unique_ptr<SceneObject> object);

    void RunStartPass();
    void RunUpdatePass(bool late);
    void RunRoutines();
    void RunTimedCalls();
    void RunHooks(FramePhase phase);
    void FlushDestroyed();
    void Compact();
    void DestroyAll(bool includePersistent);
    void Resume(RoutineRecord& record);

    Clock clock_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<InputSystem> input_;
    std::unique_ptr<EventSystem> events_;
    Platform* platform_ = nullptr;
    PrefsStore* prefs_ = nullptr;
    AudioOutput* audio_ = nullptr;
    std::unique_ptr<Platform> fallbackPlatform_;
    std::unique_ptr<PrefsStore> fallbackPrefs_;
    std::unique_ptr<AudioOutput> fallbackAudio_;

    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<Component*> components_;  // creation order; dead ones dropped at frame end
    std::vector<Component*> pendingWake_;
    int buildDepth_ = 0;

    std::vector<Ref<SceneObject>> destroyQueue_;
    std::vector<Ref<Component>> destroyComponentQueue_;
    std::vector<std::unique_ptr<SceneObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;

    std::vector<std::unique_ptr<TimedCall>> calls_;
    std::vector<std::unique_ptr<TimedCall>> dueCalls_;
    std::uint64_t nextCallSeq_ = 0;
    std::vector<std::unique_ptr<RoutineRecord>> routines_;
    std::vector<Hook> hooks_;
    HookId nextHookId_ = 1;

    std::function<void(Scene&)> builder_;
    bool reloadRequested_ = false;

    template <typename T>
    static constexpr char ServiceKey = 0;  // its address names T
    struct ServiceSlot {
        const void* key;
        std::shared_ptr<void> value;
    };
    std::vector<ServiceSlot> services_;
};

}  // namespace engine
