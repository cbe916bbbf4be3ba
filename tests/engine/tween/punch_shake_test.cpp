/*
 * Exercises the tweens that disturb a value and bring it back, Punch and Shake, and the one that
 * turns a quaternion, RotateTo. Each test hands the manager a getter and a setter, advances it
 * with Update in known steps and compares the value in between with numbers worked out by hand.
 * Intermediate positions are compared within a tolerance, but the resting value at the end must
 * match exactly, because a small leftover would add up over repeated effects. Shake tests rely on
 * the manager's random source being repeatable or injected.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/tween/tween_manager.h"
#include "engine/tween/tween_test_util.h"

namespace engine {
namespace {

using test::Frames;
using test::Step;

// Both accessors capture this, so a Point has to stay at the same address for as long as the
// manager may call them.
struct Point {
    Vec3 v;
    std::function<Vec3()> Getter() {
        return [this] { return v; };
    }
    std::function<void(Vec3)> Setter() {
        return [this](Vec3 x) { v = x; };
    }
};

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Punch, SwingsShrinkAndBackswingsFollowElasticity) {
    // 4 swings a second over 1 s: peaks every 0.25 s, each a quarter smaller.
    for (const float elasticity : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(testing::Message() << "elasticity " << elasticity);
        TweenManager tweens;
        const Vec3 start{1, 1, 1};
        const Vec3 punch{0.5f, -1.0f, 0};
        Point scale{start};
        tweens.Punch(scale.Getter(), scale.Setter(), punch, 1.0f, 4, elasticity).SetEase(Ease::Linear);
        // Each swing loses a quarter of the punch, and every second one goes the other way, scaled
        // by elasticity. At elasticity 0.5 the factors are 1, -0.375, 0.5 and -0.125, so x at the
        // second peak is 1 + 0.5 * -0.375 = 0.8125.
        const float peaks[] = {1.0f, -0.75f * elasticity, 0.5f, -0.25f * elasticity};
        for (const float peak : peaks) {
            // A swing lasts 0.25 s, so the first half step lands on its peak and the second on its
            // return to the start. Another step size would miss both points.
            tweens.Update(0.125f);
            ExpectNear(scale.v, start + punch * peak);
            tweens.Update(0.125f);
            ExpectNear(scale.v, start);
        }
        // Exact, unlike the checks in the loop: the final write must be the start value itself.
        EXPECT_EQ(scale.v, start);
        EXPECT_EQ(tweens.ActiveCount(), 0);
    }
}

TEST(Punch, RepeatedPunchesOnALabelNeverAccumulate) {
    TweenManager tweens;
    int label = 0;
    Point scale{{1, 1, 1}};
    // Each new punch first rewinds and kills the old one, as the label does.
    for (int i = 0; i < 5; ++i) {
        // Rewind has to come before kill, since a killed tween is no longer there to be rewound.
        // Without the rewind the next punch would take the displaced scale as its start.
        tweens.RewindByTarget(&label);
        tweens.KillByTarget(&label);
        EXPECT_EQ(scale.v, (Vec3{1, 1, 1})) << "punch " << i;
        tweens.Punch(scale.Getter(), scale.Setter(), {0.3f, 0.3f, 0}, 0.4f).SetTarget(&label);
        // Seven frames are about 0.117 s of a 0.4 s punch, so each new punch interrupts the last
        // one in mid-swing.
        Step(tweens, 7);
    }
    Step(tweens, Frames(0.4f));
    EXPECT_EQ(scale.v, (Vec3{1, 1, 1}));
}

// Runs a linear shake to its end, returning the offset after each step.
std::vector<Vec3> Record(TweenManager& tweens, Point& point, float duration, Vec3 strength, int vibrato,
                         float randomness, bool fadeOut, float dt) {
    tweens.Shake(point.Getter(), point.Setter(), duration, strength, vibrato, randomness, fadeOut)
        .SetEase(Ease::Linear);
    std::vector<Vec3> offsets;
    const Vec3 start = point.v;
    // Ends only when the manager holds no active tween, so the caller must pass one without
    // endless or paused tweens.
    while (tweens.ActiveCount() > 0) {
        tweens.Update(dt);
        offsets.push_back(point.v - start);
    }
    return offsets;
}

TEST(Shake, StaysWithinStrengthRepeatsExactlyAndEndsOnTheStart) {
    const Vec3 start{5, -2, 0.5f};
    const Vec3 strength{0.4f, 0.2f, 0.1f};
    Point a{start};
    Point b{start};
    TweenManager first;
    TweenManager second;
    const std::vector<Vec3> run = Record(first, a, 1.0f, strength, 10, 90.0f, false, test::kFrame);
    EXPECT_EQ(a.v, start);
    float reach = 0.0f;
    for (const Vec3& o : run) {
        EXPECT_LE(std::fabs(o.x), strength.x + 1e-5f);
        EXPECT_LE(std::fabs(o.y), strength.y + 1e-5f);
        EXPECT_LE(std::fabs(o.z), strength.z + 1e-5f);
        // Each axis is divided by its own strength so that any heading counts. At full strength
        // the sum is |cos| + |sin|, which is at least 1: a shake along x alone gives 1, one at 45
        // degrees about 1.41.
        reach = std::max(reach, std::fabs(o.x) / strength.x + std::fabs(o.y) / strength.y);
    }
    EXPECT_GT(reach, 0.9f);  // it really moves
    // A fresh manager draws the same numbers.
    EXPECT_EQ(Record(second, b, 1.0f, strength, 10, 90.0f, false, test::kFrame), run);
}

TEST(Shake, ZeroRandomnessGoesStraightBackAndFadeOutShrinksEachShake) {
    struct Case {
        bool fadeOut;
        float sizes[3];
    };
    // With fading, the three shakes lose a third of the strength each; the fourth segment is the
    // way home and has no size of its own.
    const Case cases[] = {{false, {1.0f, 1.0f, 1.0f}}, {true, {1.0f, 2.0f / 3.0f, 1.0f / 3.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fadeOut ? "fade out" : "no fade");
        TweenManager tweens;
        Point point;
        // 4 shakes in 1 s: three offsets, then back to the start.
        const std::vector<Vec3> o = Record(tweens, point, 1.0f, {1, 1, 0}, 4, 0.0f, c.fadeOut, 0.25f);
        ASSERT_EQ(o.size(), 4u);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(o[static_cast<std::size_t>(i)].Magnitude(), c.sizes[i], 1e-5f);
        for (int i = 0; i < 2; ++i) {
            const Vec3 d0 = o[static_cast<std::size_t>(i)] / o[static_cast<std::size_t>(i)].Magnitude();
            const Vec3 d1 = o[static_cast<std::size_t>(i + 1)] / o[static_cast<std::size_t>(i + 1)].Magnitude();
            // The dot product of two unit vectors is -1 only when they point in opposite
            // directions. Leaving z out is enough because its strength is 0 here.
            EXPECT_NEAR(d0.x * d1.x + d0.y * d1.y, -1.0f, 1e-5f);
        }
        EXPECT_EQ(o[3], Vec3{});
    }
}

TEST(Shake, DrawsFromTheInjectedRandomness) {
    // Always 0: first heading 0 degrees, each next turned by -randomness from straight back.
    TweenManager tweens([](int) { return 0; });
    Point point;
    const std::vector<Vec3> o = Record(tweens, point, 1.0f, {1, 2, 3}, 4, 90.0f, false, 0.25f);
    ASSERT_EQ(o.size(), 4u);
    // The heading scales x by its cosine and y by its sine, while a draw of 0 puts z at the
    // negative end of its range. Heading 0 gives {1, 0, -3}; straight back is 180, less 90 is 90,
    // giving {0, 2, -3}; the next is 90 + 180 - 90 = 180, giving {-1, 0, -3}.
    ExpectNear(o[0], {1, 0, -3});
    ExpectNear(o[1], {0, 2, -3});
    ExpectNear(o[2], {-1, 0, -3});
}

float AngleBetween(Quat a, Quat b) {
    // q and -q are the same rotation, hence the absolute value. The cap at 1 keeps rounding from
    // pushing acos out of its domain, where it returns NaN.
    const float dot = std::min(1.0f, std::fabs(a.Dot(b)));
    // The dot product is the cosine of half the angle, so the result is doubled.
    return 2.0f * std::acos(dot) * kRadToDeg;
}

TEST(RotateTo, TakesTheShortArcAndEndsExactlyOnTarget) {
    TweenManager tweens;
    // A start read at creation would show up below: half way from 90 to 10 is 50, not 0.
    Quat orientation = Quat::FromEuler({0, 0, 90});
    bool done = false;
    tweens.RotateTo([&] { return orientation; }, [&](Quat q) { orientation = q; }, {0, 0, 10}, 1.0f)
        .SetEase(Ease::Linear)
        .SetDelay(0.5f)
        .OnComplete([&] { done = true; });
    orientation = Quat::FromEuler({0, 0, 350});  // turned before the delay ran out
    tweens.Update(0.5f);
    tweens.Update(0.5f);
    // Half way from 350 to 10 is 0, not 180.
    EXPECT_LT(AngleBetween(orientation, Quat::Identity()), 0.01f);
    tweens.Update(0.5f);
    EXPECT_TRUE(done);
    const Quat target = Quat::FromEuler({0, 0, 10});
    // Compared by component rather than by angle, so the last write has to be the target
    // quaternion itself, sign included, and not an interpolated neighbour.
    EXPECT_EQ(orientation.x, target.x);
    EXPECT_EQ(orientation.y, target.y);
    EXPECT_EQ(orientation.z, target.z);
    EXPECT_EQ(orientation.w, target.w);
}

}  // namespace
}  // namespace engine
