/*
 * Checks how tweens leave the manager, by id, by target, through Clear or because a watched target
 * died, and how they are rewound and reused. Much of it concerns changes made while an Update pass
 * is running: a completion callback may kill, clear or start tweens, but a nested Update is
 * refused. Tweens are visited in the order they were created, and several tests depend on that to
 * have one act on a later one in the same pass. Write counts on Value show that a tween was left
 * alone even where its value would look the same.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/log/log.h"
#include "engine/scene/trackable.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tween_test_util.h"

namespace engine {
namespace {

using test::Step;
using test::TweenTo;
using test::Value;

// Lets a test declare a target dead while the object itself is still in scope.
struct Mortal : Trackable {
    void Die() { MarkDead(); }
};

TEST(TweenKill, ByIdOrTargetStopsWithoutCallbackOrCompletesOnRequest) {
    TweenManager tweens;
    int target = 0;
    Value a;
    Value b;
    Value c;
    Value unnamed;
    int callbacks = 0;
    TweenTo(tweens, a, 4.0f, 1.0f).SetEase(Ease::Linear).SetId("a").OnComplete([&] { ++callbacks; });
    TweenTo(tweens, b, 4.0f, 1.0f).SetLoops(2, LoopType::Yoyo).SetTarget(&target).OnComplete([&] { ++callbacks; });
    TweenTo(tweens, c, 4.0f, 1.0f).SetDelay(5.0f).SetTarget(&target).OnComplete([&] { ++callbacks; });
    TweenTo(tweens, unnamed, 4.0f, 1.0f);
    tweens.Update(0.25f);

    // The result is the number of tweens removed, so a second call with the same id gives 0.
    EXPECT_EQ(tweens.Kill("a"), 1);
    EXPECT_EQ(tweens.Kill("a"), 0);
    EXPECT_EQ(tweens.Kill(""), 0);  // an empty id names nothing
    tweens.Update(0.25f);
    // Still 4 * 0.25 = 1 from the first update; a plain kill leaves the value where it was.
    EXPECT_FLOAT_EQ(a.v, 1.0f);
    EXPECT_EQ(callbacks, 0);

    c.v = 3.0f;
    // Two tweens share the target, one in mid-loop and one still in its delay. Completing writes
    // each one's final value and runs its callback.
    EXPECT_EQ(tweens.KillByTarget(&target, true), 2);
    EXPECT_EQ(b.v, 0.0f);  // a two-cycle yoyo ends back at its start
    EXPECT_EQ(c.v, 4.0f);  // had not started: reads its start, then jumps to the end
    EXPECT_EQ(callbacks, 2);
    EXPECT_EQ(tweens.KillByTarget(nullptr), 0);
    // The unnamed tween is left. It has neither id nor target, yet the empty id and the null
    // target above did not match it.
    EXPECT_EQ(tweens.ActiveCount(), 1);
}

TEST(TweenKill, CallbacksMayKillOthersDuringUpdate) {
    TweenManager tweens;
    Value first;
    Value later;
    TweenTo(tweens, first, 1.0f, 0.5f).OnComplete([&] { tweens.Kill("later"); });
    TweenTo(tweens, later, 1.0f, 1.0f).SetId("later");
    // 29 frames are about 0.483 s, one short of the 0.5 s at which the first tween completes.
    Step(tweens, 29);
    const int writes = later.writes;
    const float held = later.v;
    Step(tweens, 1);  // first completes, and later is skipped in this same pass
    // Comparing the write count as well catches a setter call that happens to store the same
    // number.
    EXPECT_EQ(later.writes, writes);
    EXPECT_EQ(later.v, held);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST(TweenKill, ReplacementStartedFromACallbackSurvivesAndWaitsAFrame) {
    for (const bool viaKill : {false, true}) {
        SCOPED_TRACE(viaKill ? "completed by Kill" : "completed by Update");
        TweenManager tweens;
        Value value;
        Value next;
        // The 10 s duration makes sure that only Kill can finish the tween in that run; 0.25 s
        // lets a single Update do it in the other.
        TweenTo(tweens, value, 1.0f, viaKill ? 10.0f : 0.25f).SetId("pulse").OnComplete([&] {
            // The usual pattern: clear anything under the id, then start afresh.
            tweens.Kill("pulse");
            TweenTo(tweens, next, 8.0f, 1.0f).SetEase(Ease::Linear).SetId("pulse");
        });
        if (viaKill) {
            // Counts the old tween alone. The replacement carries the same id but must not be
            // caught by the Kill that is still going on.
            EXPECT_EQ(tweens.Kill("pulse", true), 1);
        } else {
            tweens.Update(0.25f);
        }
        EXPECT_EQ(tweens.ActiveCount(), 1);
        // A tween started from a callback is not advanced in the pass that created it, so it has
        // written nothing yet.
        EXPECT_EQ(next.writes, 0);
        tweens.Update(0.5f);
        // Half of its 1 s has passed, 8 * 0.5 = 4, so the time of the earlier step was not charged
        // to it.
        EXPECT_FLOAT_EQ(next.v, 4.0f);
    }
}

TEST(TweenKill, ClearFromACallbackDropsTheRestButKeepsWhatItStarts) {
    TweenManager tweens;
    Value a;
    Value b;
    Value fresh;
    int callbacks = 0;
    // Both tweens are due in the same update, and this one comes first, so its Clear reaches b
    // before b has had its turn.
    TweenTo(tweens, a, 1.0f, 0.25f).OnComplete([&] {
        ++callbacks;
        tweens.Clear();
        TweenTo(tweens, fresh, 1.0f, 1.0f);
    });
    TweenTo(tweens, b, 1.0f, 0.25f).OnComplete([&] { ++callbacks; });
    tweens.Update(0.25f);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(b.writes, 0);
    // Clear removes what exists when it is called; the tween started right after it stays.
    EXPECT_EQ(tweens.ActiveCount(), 1);
    tweens.Update(0.5f);
    EXPECT_GT(fresh.v, 0.0f);
}

TEST(TweenKill, UpdateFromACallbackIsRefused) {
    // The echo flag and the log lines are global to the process, so the old setting is kept for
    // restoring and the lines are cleared before counting.
    const bool echo = Log::SetEchoToStderr(false);
    Log::ClearLines();
    TweenManager tweens;
    Value a;
    Value b;
    TweenTo(tweens, a, 1.0f, 0.25f).OnComplete([&] { tweens.Update(1.0f); });
    TweenTo(tweens, b, 4.0f, 1.0f).SetEase(Ease::Linear);
    tweens.Update(0.25f);
    // 4 * 0.25 = 1. Had the nested one-second step run, b would already be at its end, 4.
    EXPECT_FLOAT_EQ(b.v, 1.0f);
    // ASSERT, because the next line indexes the first entry.
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(Log::Lines()[0].level, LogLevel::Error);
    Log::SetEchoToStderr(echo);
}

TEST(TweenKill, DeadTargetsAreDroppedWithoutAnotherWriteOrCallback) {
    TweenManager tweens;
    Mortal running;
    Mortal paused;
    Mortal completing;
    Mortal eternal;  // no token given: its life is not watched
    Value r;
    Value p;
    Value k;
    Value e;
    int callbacks = 0;
    // The token is what lets the manager notice that the target has died; the pointer alone only
    // serves for lookup.
    TweenTo(tweens, r, 1.0f, 1.0f).SetTarget(&running, running.LifeToken()).OnComplete([&] { ++callbacks; });
    TweenTo(tweens, p, 1.0f, 1.0f).SetTarget(&paused, paused.LifeToken()).OnComplete([&] { ++callbacks; }).Pause();
    TweenTo(tweens, k, 1.0f, 1.0f).SetTarget(&completing, completing.LifeToken()).OnComplete([&] { ++callbacks; });
    TweenTo(tweens, e, 1.0f, 1.0f).SetTarget(&eternal);
    tweens.Update(0.25f);
    const int rWrites = r.writes;
    const int kWrites = k.writes;

    running.Die();
    paused.Die();
    completing.Die();
    eternal.Die();
    // The tween counts as removed, but completing it for a dead target neither writes the end
    // value nor runs the callback.
    EXPECT_EQ(tweens.KillByTarget(&completing, true), 1);
    tweens.Update(0.25f);
    EXPECT_EQ(r.writes, rWrites);
    EXPECT_EQ(k.writes, kWrites);
    // It was paused before the first update, so it never wrote. Being paused does not keep it from
    // being dropped.
    EXPECT_EQ(p.writes, 0);
    EXPECT_EQ(callbacks, 0);
    // Only the tween without a token is left; Die() means nothing to it.
    EXPECT_EQ(tweens.ActiveCount(), 1);
}

TEST(TweenKill, TargetDyingEarlierInTheSamePassIsNotWritten) {
    TweenManager tweens;
    // On the heap so that the callback can destroy it in the middle of a pass, after which the
    // tween's target pointer must not be followed.
    auto doomed = std::make_unique<Mortal>();
    Value trigger;
    Value victim;
    TweenTo(tweens, trigger, 1.0f, 0.25f).OnComplete([&] { doomed.reset(); });
    TweenTo(tweens, victim, 1.0f, 1.0f).SetTarget(doomed.get(), doomed->LifeToken());
    tweens.Update(0.25f);
    EXPECT_EQ(victim.writes, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST(TweenRewind, PutsTheStartBackAndWaitsForPlay) {
    for (const bool includeDelay : {true, false}) {
        SCOPED_TRACE(includeDelay ? "with delay" : "without delay");
        TweenManager tweens;
        int label = 0;
        Value scale{1.0f};
        Tween& tween = TweenTo(tweens, scale, 2.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.25f).SetTarget(&label);
        tweens.Update(0.75f);
        // 0.75 s less the 0.25 s delay is half the duration: 1 + 0.5 * (2 - 1) = 1.5.
        EXPECT_FLOAT_EQ(scale.v, 1.5f);

        EXPECT_EQ(tweens.RewindByTarget(&label, includeDelay), 1);
        EXPECT_EQ(scale.v, 1.0f);
        // Rewinding also pauses, so the full second below moves nothing until Play is called.
        EXPECT_FALSE(tween.IsPlaying());
        tweens.Update(1.0f);
        EXPECT_EQ(scale.v, 1.0f);

        tween.Play();
        tweens.Update(0.25f);
        // With the delay restored, this step only uses it up. Without it, the tween is a quarter
        // of the way: 1 + 0.25 = 1.25.
        EXPECT_FLOAT_EQ(scale.v, includeDelay ? 1.0f : 1.25f);
    }
}

TEST(TweenRewind, LeavesTheValueAloneIfTheTweenHadNotStarted) {
    TweenManager tweens;
    int label = 0;
    Value value{3.0f};
    TweenTo(tweens, value, 9.0f, 1.0f).SetDelay(1.0f).SetTarget(&label);
    tweens.Update(0.5f);
    // The start has not been read yet, so rewinding has nothing to put back and must not overwrite
    // this change.
    value.v = 7.0f;
    EXPECT_EQ(tweens.RewindByTarget(&label), 1);
    EXPECT_EQ(value.v, 7.0f);
    EXPECT_EQ(value.writes, 0);
}

TEST(TweenManager, ReusedTweensStartClean) {
    TweenManager tweens;
    int target = 0;
    int oldCallbacks = 0;
    Value old;
    // Sets every option that could leak into the next user of the same tween object: id, target,
    // delay, ease, loops and callback.
    TweenTo(tweens, old, 1.0f, 0.0f)
        .SetId("old")
        .SetTarget(&target)
        .SetDelay(0.5f)
        .SetEase(Ease::InQuad)
        .SetLoops(3, LoopType::Yoyo)
        .OnComplete([&] { ++oldCallbacks; });
    Step(tweens, 60);
    ASSERT_EQ(oldCallbacks, 1);

    Value fresh;
    Tween& reused = TweenTo(tweens, fresh, 4.0f, 1.0f);
    EXPECT_TRUE(reused.Id().empty());
    EXPECT_EQ(reused.Target(), nullptr);
    EXPECT_EQ(tweens.KillByTarget(&target), 0);
    tweens.Update(0.5f);
    // 3 is three quarters of 4 at half time, as OutQuad gives. A leftover InQuad would give 1, and
    // a leftover 0.5 s delay would give 0.
    EXPECT_FLOAT_EQ(fresh.v, 3.0f);  // no delay, default ease
    tweens.Update(0.5f);
    EXPECT_EQ(tweens.ActiveCount(), 0);  // a single cycle
    EXPECT_EQ(oldCallbacks, 1);
}

// Copies of a tween's accessors during Update would mean per-frame allocation.
struct CountingSetter {
    // Static, because std::function stores its own copy of the setter and a count inside one
    // object would miss the others.
    static inline int copies = 0;
    float* value;
    explicit CountingSetter(float* v) : value(v) {}
    CountingSetter(const CountingSetter& o) : value(o.value) { ++copies; }
    // Moves are not counted, since they make no second accessor.
    CountingSetter(CountingSetter&&) noexcept = default;
    void operator()(float v) const { *value = v; }
};

TEST(TweenManager, RunsASceneFullOfTweensWithoutCopyingAccessors) {
    constexpr int kCount = 1250;
    TweenManager tweens;
    tweens.SetCapacity(kCount, 0);
    // Sized once and not resized, so the pointers taken into it below stay valid.
    std::vector<float> values(kCount, 0.0f);
    int done = 0;
    for (int i = 0; i < kCount; ++i) {
        float* v = &values[static_cast<std::size_t>(i)];
        // The longest delay plus duration is about 1.8 s, which the 120 frames (2 s) below cover.
        tweens.To<float>([v] { return *v; }, CountingSetter(v), static_cast<float>(i), 0.5f + 0.001f * i)
            .SetDelay(0.001f * (i % 100))
            .OnComplete([&] { ++done; });
    }
    EXPECT_EQ(tweens.ActiveCount(), kCount);
    // Creating the tweens may copy setters, so the count starts again here and covers the updates
    // alone.
    CountingSetter::copies = 0;
    Step(tweens, 120);
    EXPECT_EQ(CountingSetter::copies, 0);
    EXPECT_EQ(done, kCount);
    EXPECT_EQ(tweens.ActiveCount(), 0);
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(values[static_cast<std::size_t>(i)], static_cast<float>(i));
}

}  // namespace
}  // namespace engine
