// Timed calls and resumable routines of a scene's components.
#include <algorithm>

#include "engine/scene/scene_records.h"

namespace engine {

using scene_detail::Guarded;
using scene_detail::kTimeSlack;

namespace {

// Rethrows inside Guarded so that a stored exception is logged by the same handlers as a directly
// thrown one.
void LogRoutineError(const std::exception_ptr& error) {
    Guarded([&] { std::rethrow_exception(error); });
}

}  // namespace

// ------------------------------------------------------------ timed calls

void Scene::ScheduleCall(Component& owner, std::string name, float delay, std::function<void()> call) {
    auto record = std::make_unique<TimedCall>();
    record->owner = &owner;
    record->life = owner.LifeToken();
    record->name = std::move(name);
    // A negative delay counts as zero.
    record->due = clock_.Now() + std::max(0.0f, delay);
    record->seq = nextCallSeq_++;
    record->call = std::move(call);
    calls_.push_back(std::move(record));
}

void Scene::CancelCalls(const Component& owner, std::string_view name, bool all) {
    // Records are only flagged, not erased, because a running call may cancel others while
    // RunTimedCalls is looping over dueCalls_; one later in that batch is then skipped.
    auto cancel = [&](auto& list) {
        for (auto& c : list) {
            if (c->owner == &owner && (all || c->name == name)) c->cancelled = true;
        }
    };
    cancel(calls_);
    cancel(dueCalls_);
}

bool Scene::HasCall(const Component& owner, std::string_view name) const {
    auto has = [&](const auto& list) {
        return std::any_of(list.begin(), list.end(),
                           [&](const auto& c) { return !c->cancelled && c->owner == &owner && c->name == name; });
    };
    return has(calls_) || has(dueCalls_);
}

void Scene::RunTimedCalls() {
    const double now = clock_.Now() + kTimeSlack;
    // Calls still waiting, and cancelled ones, go to the front and stay in calls_; the due ones
    // end up at the back. With a due time of 2.000005 and a clock at 2.0, the slack makes the call
    // due now.
    auto firstLater =
        std::partition(calls_.begin(), calls_.end(), [now](const auto& c) { return c->cancelled || c->due > now; });
    if (firstLater == calls_.end()) return;
    for (auto it = firstLater; it != calls_.end(); ++it) dueCalls_.push_back(std::move(*it));
    calls_.erase(firstLater, calls_.end());
    // Partition does not keep order, so the batch is sorted by due time, and equal times run in
    // the order they were scheduled.
    std::sort(dueCalls_.begin(), dueCalls_.end(),
              [](const auto& a, const auto& b) { return a->due != b->due ? a->due < b->due : a->seq < b->seq; });
    // Calls scheduled while these run wait for a later frame, even with no delay.
    for (std::size_t i = 0; i < dueCalls_.size(); ++i) {
        TimedCall& c = *dueCalls_[i];
        if (c.cancelled || c.life.expired()) continue;
        // Marked before running, so inside its own callback HasCall no longer counts it.
        c.cancelled = true;
        auto call = std::move(c.call);
        Guarded(call);
    }
    dueCalls_.clear();
}

// --------------------------------------------------------------- routines

bool Scene::StartRoutine(Component& owner, std::string name, Routine routine) {
    if (!routine.Valid()) return false;
    if (!owner.owner_->ActiveInHierarchy()) {
        Log::Error("Routine \"{0}\" not started: object \"{1}\" is inactive.", name, owner.owner_->Name());
        return false;
    }
    auto record = std::make_unique<RoutineRecord>();
    record->owner = &owner;
    record->life = owner.LifeToken();
    record->name = std::move(name);
    // The record now owns the coroutine handle, and whoever ends the routine must destroy it and
    // mark the record finished.
    record->handle = routine.Release();
    // Points at the heap record, so it stays valid if the first leg starts more routines and
    // routines_ reallocates.
    RoutineRecord& ref = *record;
    routines_.push_back(std::move(record));
    Resume(ref);  // runs at once up to its first wait
    return true;
}

void Scene::Resume(RoutineRecord& r) {
    // While this is set, StopRoutines only flags the record, since destroying a coroutine that is
    // still executing is undefined; the check after the resume then does the cleanup.
    r.running = true;
    r.handle.resume();
    r.running = false;
    // The error lives in the promise, so it is logged before the handle is destroyed.
    if (r.handle.done() && r.handle.promise().error) LogRoutineError(r.handle.promise().error);
    if (r.cancelled || r.handle.done()) {
        r.handle.destroy();
        r.handle = {};
        r.finished = true;
        return;
    }
    auto& promise = r.handle.promise();
    // RunRoutines needs a later frame than this one, so a wait begun in frame 10 ends in frame 11
    // at the earliest, even one of zero seconds.
    r.waitFrame = clock_.FrameCount();
    r.resumeAt = promise.wait == Routine::WaitKind::Seconds ? clock_.Now() + promise.seconds : clock_.Now();
}

void Scene::StopRoutines(const Component& owner, std::string_view name, bool all) {
    for (auto& r : routines_) {
        if (r->finished || r->owner != &owner || !(all || r->name == name)) continue;
        r->cancelled = true;
        // A suspended routine is destroyed at once, but its record stays in routines_, so an index
        // loop in RunRoutines is not disturbed.
        if (!r->running) {
            r->handle.destroy();
            r->handle = {};
            r->finished = true;
        }
    }
}

bool Scene::HasRoutine(const Component& owner, std::string_view name) const {
    return std::any_of(routines_.begin(), routines_.end(), [&](const auto& r) {
        // A routine cancelled during its own leg already counts as gone, though its handle still
        // exists.
        return !r->finished && !r->cancelled && r->owner == &owner && r->name == name;
    });
}

void Scene::RunRoutines() {
    const double now = clock_.Now() + kTimeSlack;
    const std::int64_t frame = clock_.FrameCount();
    // Index loop over stable records; routines started here have already run
    // their first leg and wait at least until the next frame.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        RoutineRecord* r = routines_[i].get();
        if (r->finished || r->cancelled || r->running) continue;
        // The owner is gone, so the coroutine is destroyed without being resumed.
        if (r->life.expired()) {
            r->handle.destroy();
            r->handle = {};
            r->finished = true;
            continue;
        }
        if (r->waitFrame >= frame || r->resumeAt > now) continue;
        Resume(*r);
    }
}

}  // namespace engine
