/*
 * Owns the object tree and drives components through their lives. A new component joins
 * components_, is woken at once or when the outermost Build ends, and is then started and updated
 * by Frame's passes over that list. Destroying runs the last callbacks, marks things dead and
 * moves them to a graveyard; Compact frees them at the end of the frame, so raw pointers and
 * running methods hold until then. Callbacks may create or destroy things, so loops use indexes or
 * snapshots and check the flags again.
 */
#include "engine/scene/scene.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "engine/audio/audio_output.h"
#include "engine/input/input_system.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene_records.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/event_system.h"

namespace engine {

using scene_detail::Guarded;

namespace {

// Lists parents before their children. Callers walk this snapshot, so a callback that changes the
// tree does not disturb the walk.
void CollectPreOrder(SceneObject& object, std::vector<SceneObject*>& out) {
    out.push_back(&object);
    for (const auto& child : object.Children()) CollectPreOrder(*child, out);
}

}  // namespace

Scene::Scene()
    : tweens_(std::make_unique<TweenManager>()),
      input_(std::make_unique<InputSystem>()),
      events_(std::make_unique<EventSystem>(*this)),
      fallbackPlatform_(std::make_unique<NullPlatform>()),
      fallbackPrefs_(std::make_unique<PrefsStore>(PrefsStore::InMemory())),
      fallbackAudio_(std::make_unique<SilentAudioOutput>()) {}

// Objects go first, while tweens and services still exist for their OnDisable and OnDestroy to
// use.
Scene::~Scene() {
    DestroyAll(true);
    FlushDestroyed();
    tweens_->Clear();
    for (auto& r : routines_) {
        // The scene holds bare coroutine handles, so their frames must be destroyed by hand.
        if (r->handle) r->handle.destroy();
    }
    routines_.clear();
    calls_.clear();
    graveyard_.clear();
    componentGraveyard_.clear();
    // Last: the objects gone above may still have let go of a service.
    while (!services_.empty()) services_.pop_back();  // newest first
}

Platform& Scene::GetPlatform() const { return platform_ ? *platform_ : *fallbackPlatform_; }
void Scene::SetPlatform(Platform* platform) { platform_ = platform; }
PrefsStore& Scene::Prefs() const { return prefs_ ? *prefs_ : *fallbackPrefs_; }
void Scene::SetPrefs(PrefsStore* prefs) { prefs_ = prefs; }
AudioOutput& Scene::Audio() const { return audio_ ? *audio_ : *fallbackAudio_; }
void Scene::SetAudio(AudioOutput* audio) { audio_ = audio; }

// ---------------------------------------------------------------- objects

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    std::unique_ptr<SceneObject> object(new SceneObject(*this, std::move(name)));
    SceneObject& ref = *object;
    // Under a destroyed parent the new object becomes a root instead.
    if (parent && !parent->IsDestroyed()) {
        ref.parent_ = parent;
        parent->children_.push_back(std::move(object));
    } else {
        roots_.push_back(std::move(object));
    }
    return ref;
}

SceneObject& Scene::Instantiate(const Prefab& prefab, SceneObject* parent) {
    SceneObject* made = nullptr;
    // Building inside Build delays Awake until the recipe has filled in its settings.
    Build([&] { made = &prefab.build(*this, parent); });
    return *made;
}

// Only the outermost call wakes components, once everything it built is in place.
void Scene::Build(const std::function<void()>& build) {
    ++buildDepth_;
    build();
    --buildDepth_;
    if (buildDepth_ > 0) return;
    // Waking may build more; those are woken by the inner Build or appended here.
    for (std::size_t i = 0; i < pendingWake_.size(); ++i) {
        // Say A and B are pending and A's Awake instantiates C. The inner Build skips A, already
        // marked awake, wakes B and C and clears the list, which also ends this loop.
        Component* c = pendingWake_[i];
        if (!c->IsDestroyed()) Wake(*c);
    }
    pendingWake_.clear();
}

// Outside a Build, Awake runs inside this call, so settings that Awake reads need a Build around
// them.
void Scene::OnAttached(Component& component) {
    components_.push_back(&component);
    if (buildDepth_ > 0) {
        pendingWake_.push_back(&component);
        return;
    }
    Wake(component);
}

void Scene::Wake(Component& c) {
    // On an inactive object the component stays asleep until OnBecameActive reaches it.
    if (c.awake_ || c.destroyed_ || !c.owner_->ActiveInHierarchy()) return;
    c.awake_ = true;
    Guarded([&] { c.Awake(); });
    // Awake may have destroyed, disabled or deactivated the component, so everything is checked
    // again.
    if (!c.destroyed_ && c.enabled_ && !c.enableCalled_ && c.owner_->ActiveInHierarchy()) {
        c.enableCalled_ = true;
        Guarded([&] { c.OnEnable(); });
    }
}

void Scene::OnBecameActive(SceneObject& object) {
    std::vector<SceneObject*> objects;
    CollectPreOrder(object, objects);
    for (SceneObject* o : objects) {
        // An earlier callback in this walk may have destroyed this object or switched it off
        // again.
        if (o->destroyed_ || !o->ActiveInHierarchy()) continue;
        const std::size_t count = o->components_.size();
        // Components added by a callback are left to OnAttached; the second bound covers a list
        // that shrank.
        for (std::size_t i = 0; i < count && i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.destroyed_) continue;
            if (!c.awake_) {
                // Still being built: the Build that made it wakes it.
                if (buildDepth_ == 0) Wake(c);
            } else if (c.enabled_ && !c.enableCalled_ && o->ActiveInHierarchy()) {
                c.enableCalled_ = true;
                Guarded([&] { c.OnEnable(); });
            }
        }
    }
}

// Routines end for good here, but timed calls are left alone. The enabled_ flags stay as they are,
// so reactivation knows which components to enable again.
void Scene::OnBecameInactive(SceneObject& object) {
    std::vector<SceneObject*> objects;
    CollectPreOrder(object, objects);
    for (SceneObject* o : objects) {
        const std::size_t count = o->components_.size();
        for (std::size_t i = 0; i < count && i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            StopRoutines(c, {}, true);
            if (c.enableCalled_) {
                c.enableCalled_ = false;
                Guarded([&] { c.OnDisable(); });
            }
        }
    }
}

// The flag is stored even for a sleeping component, because Wake reads it later. enableCalled_
// changes before each callback, so OnEnable and OnDisable alternate even if a callback switches
// the component again.
void Scene::SetComponentEnabled(Component& c, bool enabled) {
    c.enabled_ = enabled;
    if (!c.awake_ || c.destroyed_) return;
    if (enabled && !c.enableCalled_ && c.owner_->ActiveInHierarchy()) {
        c.enableCalled_ = true;
        Guarded([&] { c.OnEnable(); });
    } else if (!enabled && c.enableCalled_) {
        c.enableCalled_ = false;
        Guarded([&] { c.OnDisable(); });
    }
}

// The queues hold references, so a target that dies before the flush, or was queued twice, is not
// destroyed again.
void Scene::Destroy(SceneObject& object) { destroyQueue_.emplace_back(&object); }
void Scene::Destroy(Component& component) { destroyComponentQueue_.emplace_back(&component); }

// Works in passes over the whole subtree: each OnDisable comes before the first OnDestroy, and
// components are marked destroyed only after both, so teardown code can still reach its
// neighbours.
void Scene::DestroyImmediate(SceneObject& object) {
    if (object.destroyed_) return;
    std::vector<SceneObject*> objects;
    CollectPreOrder(object, objects);
    // Marked up front, so a nested destroy of an object in this subtree returns at once.
    for (SceneObject* o : objects) o->destroyed_ = true;

    for (SceneObject* o : objects) {
        for (auto& c : o->components_) {
            StopRoutines(*c, {}, true);
            CancelCalls(*c, {}, true);
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                Guarded([&] { c->OnDisable(); });
            }
        }
    }
    for (SceneObject* o : objects) {
        for (auto& c : o->components_) {
            if (c->awake_ && !c->destroyed_) Guarded([&] { c->OnDestroy(); });
        }
    }
    for (SceneObject* o : objects) {
        for (auto& c : o->components_) {
            c->destroyed_ = true;
            StopRoutines(*c, {}, true);  // routines started from OnDisable/OnDestroy
            CancelCalls(*c, {}, true);
            c->MarkDead();
        }
        o->MarkDead();
    }

    // Detach now; the memory goes at the end of the frame, so code that is
    // still running on the destroyed object does not pull the rug from itself.
    auto& siblings = object.parent_ ? object.parent_->children_ : roots_;
    // Only the top object moves; its descendants go with it, as each parent owns its children.
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &object; });
    if (it != siblings.end()) {
        Bury(std::move(*it));
        siblings.erase(it);
    }
}

void Scene::DestroyImmediate(Component& component) {
    if (component.destroyed_) return;
    StopRoutines(component, {}, true);
    CancelCalls(component, {}, true);
    if (component.enableCalled_) {
        component.enableCalled_ = false;
        Guarded([&] { component.OnDisable(); });
    }
    // OnDisable may itself have destroyed this component; then OnDestroy has already run, and the
    // search below finds nothing to move.
    if (component.awake_ && !component.destroyed_) Guarded([&] { component.OnDestroy(); });
    component.destroyed_ = true;
    StopRoutines(component, {}, true);
    CancelCalls(component, {}, true);
    component.MarkDead();

    auto& list = component.owner_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
    if (it != list.end()) {
        // Kept alive because components_ still points to it until Compact.
        componentGraveyard_.push_back(std::move(*it));
        list.erase(it);
    }
}

void Scene::Bury(std::unique_ptr<SceneObject> object) { graveyard_.push_back(std::move(object)); }

std::vector<SceneObject*> Scene::Roots() const {
    std::vector<SceneObject*> out;
    for (const auto& r : roots_) {
        if (!r->persistent_ && !r->destroyed_) out.push_back(r.get());
    }
    return out;
}

std::vector<SceneObject*> Scene::AllRoots() const {
    std::vector<SceneObject*> out;
    for (const auto& r : roots_) {
        if (!r->destroyed_) out.push_back(r.get());
    }
    return out;
}

// Searches inactive and persistent objects too. If several share the name, the first in tree order
// wins; with no match the result is null.
SceneObject* Scene::Find(std::string_view name) const {
    std::vector<SceneObject*> all;
    for (const auto& r : roots_) CollectPreOrder(*r, all);
    for (SceneObject* o : all) {
        if (!o->destroyed_ && o->name_ == name) return o;
    }
    return nullptr;
}

// ------------------------------------------------------------ scene load

void Scene::SetBuilder(std::function<void(Scene&)> builder) { builder_ = std::move(builder); }

void Scene::Load() {
    if (!builder_) return;
    // One Build around the whole load, so each Awake can find objects created later in the
    // builder.
    Build([this] { builder_(*this); });
}

void Scene::RequestReload() { reloadRequested_ = true; }

void Scene::DestroyAll(bool includePersistent) {
    // Collected first, because destroying a root erases it from roots_.
    std::vector<SceneObject*> doomed;
    for (const auto& r : roots_) {
        if (includePersistent || !r->persistent_) doomed.push_back(r.get());
    }
    for (SceneObject* o : doomed) DestroyImmediate(*o);
}

// ------------------------------------------------------------ the frame

void Scene::Frame(float dt) {
    // Time moves first, so input, timers and tweens in this frame agree on it.
    clock_.Advance(dt);
    Guarded([&] { input_->Update(clock_.Now()); });
    RunHooks(FramePhase::Input);
    Guarded([&] { events_->Dispatch(); });
    // Follows event dispatch, so a component made by a click handler can start and update in the
    // same frame.
    RunStartPass();
    RunUpdatePass(false);
    RunRoutines();
    RunTimedCalls();
    // Tweens move before LateUpdate, which therefore sees this frame's final values.
    Guarded([&] { tweens_->Update(clock_.DeltaTime()); });
    RunHooks(FramePhase::Late);
    RunUpdatePass(true);
    RunHooks(FramePhase::Render);
    // Objects queued for destruction stay in the tree until the render hooks have run.
    FlushDestroyed();
    if (reloadRequested_) {
        // Cleared before loading, so a request made during the load causes another reload next
        // frame.
        reloadRequested_ = false;
        DestroyAll(false);
        Load();
    }
    Compact();
}

void Scene::RunStartPass() {
    // Index loop: components made by a Start are started in this same pass.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->destroyed_ || !c->awake_ || c->started_ || !c->enabled_) continue;
        if (!c->owner_->ActiveInHierarchy()) continue;
        c->started_ = true;
        Guarded([&] { c->Start(); });
    }
}

void Scene::RunUpdatePass(bool late) {
    const std::size_t count = components_.size();  // newcomers wait for their Start
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        // enableCalled_ stands for both enabled and active. A component made during Update is not
        // started yet, so it also misses this frame's LateUpdate.
        if (c->destroyed_ || !c->started_ || !c->enableCalled_) continue;
        if (late) {
            Guarded([&] { c->LateUpdate(); });
        } else {
            Guarded([&] { c->Update(); });
        }
    }
}

void Scene::ApplicationPause(bool paused) {
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        // Start is not required here, so a component that is awake but not yet started is told as
        // well.
        if (c->destroyed_ || !c->awake_ || !c->enableCalled_) continue;
        Guarded([&] { c->OnApplicationPause(paused); });
    }
}

void Scene::FlushDestroyed() {
    // Destroy requests made while flushing are handled in the same flush.
    while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
        // Taken out of the member first, since OnDestroy may queue more while this batch runs; the
        // outer loop picks those up.
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& ref : objects) {
            if (SceneObject* o = ref.Get()) DestroyImmediate(*o);
        }
        auto components = std::move(destroyComponentQueue_);
        destroyComponentQueue_.clear();
        for (auto& ref : components) {
            if (Component* c = ref.Get()) DestroyImmediate(*c);
        }
    }
}

void Scene::Compact() {
    // Must come before the graveyards are emptied, as the test reads each component's own flag.
    std::erase_if(components_, [](Component* c) { return c->destroyed_; });
    std::erase_if(routines_, [](const auto& r) { return r->finished; });
    std::erase_if(calls_, [](const auto& c) { return c->cancelled; });
    // Emptied from copies: a dying component's own teardown may bury more.
    auto objects = std::move(graveyard_);
    graveyard_.clear();
    objects.clear();
    auto components = std::move(componentGraveyard_);
    componentGraveyard_.clear();
    components.clear();
}

bool Scene::HasPendingWork() const { return HasPendingCallsOrRoutines() || tweens_->ActiveCount() > 0; }

bool Scene::HasPendingCallsOrRoutines() const {
    // A call whose component has died no longer counts, even if its record is still listed.
    const bool calls =
        std::any_of(calls_.begin(), calls_.end(), [](const auto& c) { return !c->cancelled && !c->life.expired(); });
    const bool routines =
        std::any_of(routines_.begin(), routines_.end(), [](const auto& r) { return !r->finished && !r->cancelled; });
    return calls || routines;
}

Scene::HookId Scene::AddHook(FramePhase phase, std::function<void(Scene&)> hook) {
    hooks_.push_back({nextHookId_, phase, std::move(hook)});
    return nextHookId_++;
}

// Only empties the hook, so one may remove itself or another while RunHooks is walking the list;
// the entry is erased at the end of a RunHooks.
void Scene::RemoveHook(HookId id) {
    for (auto& h : hooks_) {
        if (h.id == id) h.run = nullptr;
    }
}

void Scene::RunHooks(FramePhase phase) {
    // The size is read again each time, so a hook added for the current phase runs in this same
    // pass.
    for (std::size_t i = 0; i < hooks_.size(); ++i) {
        if (hooks_[i].phase == phase && hooks_[i].run) {
            auto run = hooks_[i].run;  // the hook may add hooks and move the vector
            Guarded([&] { run(*this); });
        }
    }
    std::erase_if(hooks_, [](const Hook& h) { return !h.run; });
}

}  // namespace engine
