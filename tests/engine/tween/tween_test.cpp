/*
 * Checks the life of a plain tween: waiting out the delay, reading the start value, writing eased
 * values, looping, and completing once with the end value in place. Time moves only through
 * Update, mostly in steps of 0.25 s and its multiples, which floats hold exactly, so expected
 * values can be worked out by hand. Real frame rates, where rounding adds up, have their own test.
 * The remaining tests cover pausing and calls with unusable arguments, which are logged and still
 * return a tween to chain on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tween_test_util.h"

namespace engine {
namespace {

using test::Frames;
using test::Step;
using test::TweenTo;
using test::Value;

TEST(Tween, WritesEasedValuesAndLandsExactlyOnTheEnd) {
    TweenManager tweens;
    Value linear{2.0f};
    Value quad{0.0f};
    int done = 0;
    TweenTo(tweens, linear, 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    TweenTo(tweens, quad, 1.0f, 1.0f).SetEase(Ease::InQuad);

    tweens.Update(0.25f);
    // 2 + (10 - 2) * 0.25 = 4: the range runs from the value read through the getter, not from 0.
    EXPECT_FLOAT_EQ(linear.v, 4.0f);
    tweens.Update(0.25f);
    EXPECT_FLOAT_EQ(linear.v, 6.0f);
    EXPECT_FLOAT_EQ(quad.v, 0.25f);
    // A step past the end clamps onto it.
    tweens.Update(0.75f);
    // Exact equality, since 1.25 s is past the end and the end value itself must be written.
    EXPECT_EQ(linear.v, 10.0f);
    EXPECT_EQ(quad.v, 1.0f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0);

    const int writes = linear.writes;
    tweens.Update(0.25f);
    // A finished tween must not touch its value again, not even with the same number.
    EXPECT_EQ(linear.writes, writes);
    EXPECT_EQ(done, 1);
}

TEST(Tween, InterpolatesEveryValueTypeComponentWise) {
    TweenManager tweens;
    Vec2 v2{0, 10};
    Vec3 v3{1, 2, 3};
    Color color = Color::Black();
    tweens.To<Vec2>([&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2{4, 0}, 1.0f).SetEase(Ease::Linear);
    tweens.To<Vec3>([&] { return v3; }, [&](Vec3 v) { v3 = v; }, Vec3{3, 2, -1}, 1.0f).SetEase(Ease::Linear);
    tweens.To<Color>([&] { return color; }, [&](Color c) { color = c; }, Color{1, 0.5f, 0, 0}, 1.0f)
        .SetEase(Ease::Linear);

    tweens.Update(0.5f);
    EXPECT_EQ(v2, (Vec2{2, 5}));
    EXPECT_EQ(v3, (Vec3{2, 2, 1}));
    // Alpha is blended like the other channels: from 1 in black to 0, so 0.5 half way.
    EXPECT_EQ(color, (Color{0.5f, 0.25f, 0, 0.5f}));
    tweens.Update(0.5f);
    EXPECT_EQ(v2, (Vec2{4, 0}));
    EXPECT_EQ(v3, (Vec3{3, 2, -1}));
    EXPECT_EQ(color, (Color{1, 0.5f, 0, 0}));
}

TEST(Tween, StartValueIsReadWhenTheDelayRunsOut) {
    TweenManager tweens;
    Value value;
    TweenTo(tweens, value, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    tweens.Update(0.25f);
    EXPECT_EQ(value.writes, 0);
    value.v = 6.0f;  // moved by someone else during the delay
    tweens.Update(0.5f);
    // 0.75 s in total, 0.25 s beyond the delay: 6 + (10 - 6) * 0.25 = 7. The part of the step left
    // after the delay is not lost.
    EXPECT_FLOAT_EQ(value.v, 7.0f);

    // Two tweens made together chain: the second starts where the first ended.
    Value chained;
    TweenTo(tweens, chained, 10.0f, 1.0f).SetEase(Ease::Linear);
    // Its delay equals the first tween's duration, and it was created second. In the single 1.5 s
    // step the first therefore lands on 10 before this one reads its start, then moves half way to
    // 20.
    TweenTo(tweens, chained, 20.0f, 1.0f).SetEase(Ease::Linear).SetDelay(1.0f);
    tweens.Update(1.5f);
    EXPECT_FLOAT_EQ(chained.v, 15.0f);
}

TEST(Tween, FinishesOnTheFrameWhereDelayPlusDurationIsReached) {
    struct Case {
        float delay;
        float duration;
        int fps;  // 1/50 as a float is a hair short, 1/60 a hair long
    };
    const Case cases[] = {{0.0f, 1.0f, 60},  {0.5f, 1.0f, 60},  {0.25f, 2.0f, 60}, {1.0f / 3.0f, 0.5f, 60},
                          {0.0f, 10.0f, 60}, {0.0f, 1.0f, 50},  {0.5f, 1.0f, 50},  {0.2f, 0.5f, 50},
                          {0.0f, 10.0f, 50}, {0.0f, 60.0f, 50}, {1.0f, 60.0f, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << " duration " << c.duration << " at " << c.fps);
        TweenManager tweens;
        Value value;
        bool done = false;
        TweenTo(tweens, value, 1.0f, c.duration).SetDelay(c.delay).OnComplete([&] { done = true; });
        const float dt = 1.0f / static_cast<float>(c.fps);
        // Rounded, because the float product can fall just under the whole number and a plain cast
        // would then lose a frame. For 1/3 + 0.5 s at 60 fps it is 50.
        const int frames = static_cast<int>(std::lround((c.delay + c.duration) * static_cast<float>(c.fps)));
        // One frame early it must still be running, and one frame later it must be done. At 60 s
        // and 50 fps that means 3000 additions of an inexact step without the finish slipping by a
        // frame.
        Step(tweens, frames - 1, dt);
        EXPECT_FALSE(done);
        EXPECT_LT(value.v, 1.0f);
        Step(tweens, 1, dt);
        EXPECT_TRUE(done);
        EXPECT_EQ(value.v, 1.0f);
    }
}

TEST(Tween, ZeroDurationCompletesOnTheFirstUpdateAfterTheDelay) {
    TweenManager tweens;
    Value now;
    Value later;
    int done = 0;
    TweenTo(tweens, now, 3.0f, 0.0f).OnComplete([&] { ++done; });
    TweenTo(tweens, later, 5.0f, 0.0f).SetDelay(0.5f).OnComplete([&] { ++done; });

    // A step of zero is enough: with no delay and no duration, the tween is due at once.
    tweens.Update(0.0f);
    EXPECT_EQ(now.v, 3.0f);
    EXPECT_EQ(done, 1);
    // Only half the delay has passed, so nothing may be written yet.
    tweens.Update(0.25f);
    EXPECT_EQ(later.writes, 0);
    tweens.Update(0.25f);
    EXPECT_EQ(later.v, 5.0f);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST(Tween, LoopsRestartOrYoyoAndCompleteOnceAfterTheLastCycle) {
    struct Case {
        LoopType type;
        int loops;
        std::vector<float> values;  // after each 0.25 s step, linear 0 -> 4 over 1 s
    };
    // A Restart boundary belongs to the next cycle, so step 4 reads 0 and only the last cycle
    // shows 4. Yoyo turns at the boundary and reads 4 there; two cycles end on 0, three on 4.
    const Case cases[] = {
        {LoopType::Restart, 2, {1, 2, 3, 0, 1, 2, 3, 4}},
        {LoopType::Yoyo, 2, {1, 2, 3, 4, 3, 2, 1, 0}},
        {LoopType::Yoyo, 3, {1, 2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.type == LoopType::Yoyo ? "yoyo " : "restart ") << c.loops);
        TweenManager tweens;
        Value value;
        int done = 0;
        // -1 appears in no row, so a callback that never ran cannot pass the check at the end.
        float valueSeenByCallback = -1.0f;
        TweenTo(tweens, value, 4.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
            ++done;
            valueSeenByCallback = value.v;
        });
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            // Checked before each step, so a callback at the end of an inner cycle is caught.
            EXPECT_EQ(done, 0) << "step " << i;
            tweens.Update(0.25f);
            EXPECT_FLOAT_EQ(value.v, c.values[i]) << "step " << i;
        }
        EXPECT_EQ(done, 1);
        // The final value must be written before the callback runs, so that code reacting to
        // completion sees it.
        EXPECT_EQ(valueSeenByCallback, c.values.back());
        EXPECT_EQ(tweens.ActiveCount(), 0);
    }
}

TEST(Tween, LargeStepsCarryTheirLeftoverIntoTheNextCycle) {
    TweenManager tweens;
    Value twoCycles;
    Value fiveCycles;
    Value endless;
    bool endlessDone = false;
    TweenTo(tweens, twoCycles, 4.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2);
    TweenTo(tweens, fiveCycles, 4.0f, 1.0f).SetEase(Ease::Linear).SetLoops(5);
    TweenTo(tweens, endless, 4.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
        endlessDone = true;
    });

    tweens.Update(0.75f);
    // This one step crosses more than a whole cycle, from 0.75 s to 2.5 s, so the time left over
    // has to be carried through several boundaries.
    tweens.Update(1.75f);
    EXPECT_FLOAT_EQ(twoCycles.v, 4.0f);   // 2.5 s is past both cycles
    EXPECT_FLOAT_EQ(fiveCycles.v, 2.0f);  // half way through the third
    // Two full cycles put the yoyo back in a forward run, half way along: 4 * 0.5 = 2.
    EXPECT_FLOAT_EQ(endless.v, 2.0f);

    tweens.Update(8.25f);  // 10.75 s: an even cycle, running forwards
    EXPECT_FLOAT_EQ(endless.v, 3.0f);
    tweens.Update(1.0f);  // the next one runs backwards
    // 11.75 s is three quarters through a backward cycle: 4 - 4 * 0.75 = 1.
    EXPECT_FLOAT_EQ(endless.v, 1.0f);
    EXPECT_FALSE(endlessDone);
}

TEST(Tween, EndlessLoopsRunUntilKilledWithComplete) {
    TweenManager tweens;
    Value value;
    int done = 0;
    TweenTo(tweens, value, 4.0f, 0.5f).SetId("spin").SetLoops(-1).OnComplete([&] { ++done; });
    // 6000 frames, or about 200 cycles of 0.5 s.
    Step(tweens, Frames(100.0f));
    EXPECT_EQ(done, 0);
    EXPECT_EQ(tweens.ActiveCount(), 1);

    // Completing an endless tween has no last cycle to jump to, so it takes the end value, 4, and
    // runs the callback once.
    EXPECT_EQ(tweens.Kill("spin", true), 1);
    EXPECT_EQ(value.v, 4.0f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST(Tween, PausedTweensHoldTheirPlace) {
    TweenManager tweens;
    Value value;
    Tween& tween = TweenTo(tweens, value, 4.0f, 1.0f).SetEase(Ease::Linear);
    tweens.Update(0.25f);
    tween.Pause();
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_TRUE(tween.IsActive());
    // Time that passes while paused is not saved up; the quarter second after Play brings the
    // tween to 0.5 s and 4 * 0.5 = 2.
    tweens.Update(5.0f);
    EXPECT_FLOAT_EQ(value.v, 1.0f);
    tween.Play();
    tweens.Update(0.25f);
    EXPECT_FLOAT_EQ(value.v, 2.0f);
    tweens.Update(0.5f);
    // The reference is still readable right after completion, but Play has no effect on a tween
    // that has finished.
    EXPECT_FALSE(tween.IsActive());
    tween.Play();
    EXPECT_FALSE(tween.IsPlaying());
}

TEST(Tween, BadAccessorsOrDurationAreReportedNotFatal) {
    const bool echo = Log::SetEchoToStderr(false);
    Log::ClearLines();
    TweenManager tweens;
    Value value;
    // A missing accessor still yields a tween, just an inactive one, so calls chained on the
    // result have an object to work on.
    EXPECT_FALSE(tweens.To<float>(value.Getter(), nullptr, 1.0f, 1.0f).IsActive());
    EXPECT_FALSE(tweens
                     .Punch(
                         nullptr, [](Vec3) {}, Vec3{1, 1, 1}, 1.0f)
                     .IsActive());
    bool done = false;
    // A negative duration is reported, yet the tween acts like one of zero length: it writes its
    // end value and completes on the first update.
    TweenTo(tweens, value, 2.0f, -1.0f).OnComplete([&] { done = true; });
    tweens.Update(test::kFrame);
    EXPECT_TRUE(done);
    EXPECT_EQ(value.v, 2.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0);
    int errors = 0;
    for (const LogLine& line : Log::Lines()) errors += line.level == LogLevel::Error ? 1 : 0;
    // One error each for the missing setter, the missing getter and the negative duration. Lines
    // of other levels are not counted.
    EXPECT_EQ(errors, 3);
    Log::SetEchoToStderr(echo);
}

}  // namespace
}  // namespace engine
