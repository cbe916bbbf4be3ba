/*
 * Checks the endless idle animations of a list of objects: a pulsing scale, a rocking turn and a
 * punch repeated after a rest. The animator normally starts them in its first frame, so IdleScene
 * fills the list and the settings before a frame has run. The tests then move to fixed times with
 * RunTo and compare scale or turn with values worked out from linear easing and the delay between
 * objects. Others count active tweens to see what starting twice, destroying the animator or
 * destroying its objects does.
 */
#include "presentation/idle_tween_animations.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/headless/headless_backend.h"
#include "engine/tween/tween_manager.h"

using halfway::IdleTweenAnimations;

namespace {

constexpr float kFrame = engine::HeadlessBackend::kDefaultFrameTime;

// An animator on its own object, over `listed` further objects; the first
// frame (its Start) has not run yet.
struct IdleScene {
    engine::HeadlessBackend app;
    engine::SceneObject* holder = nullptr;
    // The scene owns these objects; a test that destroys one must not use its pointer again.
    std::vector<engine::SceneObject*> objects;
    IdleTweenAnimations* idle = nullptr;

    IdleScene(int listed, const std::function<void(IdleTweenAnimations&)>& configure) {
        engine::Scene& scene = app.GetScene();
        holder = &scene.CreateObject("Holder");
        for (int i = 0; i < listed; ++i) objects.push_back(&scene.CreateObject("Item"));
        idle = &holder->AddComponent<IdleTweenAnimations>();
        for (engine::SceneObject* o : objects) idle->animationList.emplace_back(o);
        // Runs last, so it can override defaults, yet still before the first frame, when the
        // animator reads its settings.
        configure(*idle);
    }

    // Runs frames until `seconds` have passed since the scene began.
    void RunTo(float seconds) {
        // Rounding the total time, not each interval, keeps errors from adding up over many
        // checkpoints. Times must not decrease, or the step count would be negative.
        const int target = static_cast<int>(std::lround(seconds / kFrame));
        app.Step(target - frames_);
        frames_ = target;
    }

private:
    // Counts only the frames stepped through RunTo, so calling app.Step directly would put later
    // checkpoints off.
    int frames_ = 0;
};

float ScaleOf(const engine::SceneObject& o) { return o.LocalScale().x; }

// The turn about z in (-180, 180].
float TurnOf(const engine::SceneObject& o) {
    // Angles above 180 are folded to negative ones, so 330 becomes -30 and can be compared with a
    // swing's signed amount.
    const float z = o.WorldRotation().ToEuler().z;
    return z > 180.0f ? z - 360.0f : z;
}

}  // namespace

// At 0.4 s object 1 has grown for 0.15 s of its 0.5 s, which gives 1.3. A full cycle takes 1 s, so
// 10 s repeats the values of 1 s; this holds only because the stagger is applied once and not in
// each cycle.
TEST(IdleTweenAnimations, PulsesAreStaggeredAndYoyoForEver) {
    IdleScene s(3, [](IdleTweenAnimations& a) {
        a.pulseActive = true;
        a.scaleAmount = 2.0f;
        a.pulseDuration = 0.5f;
        a.pulseEase = engine::Ease::Linear;
        a.delayBetweenAnimations = 0.25f;
    });
    struct Checkpoint {
        float time;
        float scales[3];
    };
    // Object i starts growing 0.25 s * i late, doubles in 0.5 s and shrinks back.
    for (const Checkpoint& c : {Checkpoint{0.2f, {1.4f, 1.0f, 1.0f}}, Checkpoint{0.4f, {1.8f, 1.3f, 1.0f}},
                                Checkpoint{0.75f, {1.5f, 2.0f, 1.5f}}, Checkpoint{1.0f, {1.0f, 1.5f, 2.0f}},
                                Checkpoint{10.0f, {1.0f, 1.5f, 2.0f}}}) {
        s.RunTo(c.time);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(ScaleOf(*s.objects[i]), c.scales[i], 2e-3f) << "object " << i << " at " << c.time << " s";
        }
    }
    EXPECT_EQ(ScaleOf(*s.holder), 1.0f) << "a listed animator leaves its own object alone";
    EXPECT_THAT(s.idle->m_PulseTweenId, ::testing::MatchesRegex("pulseTween_[a-z0-9]{16}"));
    // One pulse tween per listed object carries the shared id, so a single Kill stops all three.
    EXPECT_EQ(s.app.GetScene().Tweens().Kill(s.idle->m_PulseTweenId), 3);
}

TEST(IdleTweenAnimations, AnEmptyListAnimatesItsOwnObject) {
    IdleScene s(0, [](IdleTweenAnimations& a) { a.pulseActive = true; });
    s.RunTo(0.25f);
    // The animator adds its own object to the list when it starts, so the list is no longer empty
    // afterwards.
    ASSERT_EQ(s.idle->animationList.size(), 1u);
    EXPECT_EQ(s.idle->animationList[0].Get(), s.holder);
    EXPECT_GT(ScaleOf(*s.holder), 1.0f);
}

TEST(IdleTweenAnimations, NothingMovesUntilAskedWhenNotStartingOnAwake) {
    IdleScene s(1, [](IdleTweenAnimations& a) {
        a.pulseActive = true;
        a.startOnAwake = false;
    });
    s.RunTo(1.0f);
    EXPECT_EQ(s.app.GetScene().Tweens().ActiveCount(), 0);
    // AnimateList creates its tweens at once; no frame runs before the count below. It does not
    // stop earlier ones, so a caller who wants one set must call it once.
    s.idle->AnimateList();
    s.idle->AnimateList();  // a second set on top of the first
    EXPECT_EQ(s.app.GetScene().Tweens().ActiveCount(), 2);
}

// The first swing goes from 0 to -30 in 0.5 s, then each 0.5 s covers the full 60 degrees to the
// other side. The second object starts rocking at 0.75 s, so at 1 s it is halfway, at 0, while the
// first has reached 30.
TEST(IdleTweenAnimations, RotationSwingsOnceThenRocksAfterTheStagger) {
    IdleScene s(2, [](IdleTweenAnimations& a) {
        a.rotateActive = true;
        a.rotateAmount = 30.0f;
        a.rotateDuration = 0.5f;
        a.rotationEase = engine::Ease::Linear;
        a.delayBetweenAnimations = 0.25f;
    });
    struct Checkpoint {
        float time;
        float turns[2];
    };
    // Both swing to -30 with no delay; the second waits 0.25 s before rocking.
    for (const Checkpoint& c : {Checkpoint{0.25f, {-15.0f, -15.0f}}, Checkpoint{0.5f, {-30.0f, -30.0f}},
                                Checkpoint{0.75f, {0.0f, -30.0f}}, Checkpoint{1.0f, {30.0f, -30.0f + 30.0f}},
                                Checkpoint{1.25f, {0.0f, 30.0f}}, Checkpoint{1.5f, {-30.0f, 0.0f}}}) {
        s.RunTo(c.time);
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(TurnOf(*s.objects[i]), c.turns[i], 0.6f) << "object " << i << " at " << c.time << " s";
        }
    }
}

TEST(IdleTweenAnimations, DelayedPunchRepeatsAfterEachRest) {
    // Defaults: a 0.1 s punch after every 2 s rest; the second object rests 0.5 s longer.
    IdleScene s(2, [](IdleTweenAnimations& a) {
        a.delayedPunchScaleActive = true;
        a.delayBetweenAnimations = 0.5f;
    });
    struct Checkpoint {
        float time;
        bool punching[2];
    };
    for (const Checkpoint& c :
         {Checkpoint{1.95f, {false, false}}, Checkpoint{2.05f, {true, false}}, Checkpoint{2.1f, {false, false}},
          Checkpoint{2.55f, {false, true}}, Checkpoint{2.6f, {false, false}}, Checkpoint{4.05f, {false, false}},
          Checkpoint{4.15f, {true, false}}, Checkpoint{4.2f, {false, false}}, Checkpoint{5.15f, {false, true}},
          Checkpoint{6.25f, {true, false}}}) {
        s.RunTo(c.time);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(ScaleOf(*s.objects[i]) > 1.01f, c.punching[i]) << "object " << i << " at " << c.time << " s";
        }
    }
}

TEST(IdleTweenAnimations, DestroyingTheAnimatorKillsOnlyItsOwnTweens) {
    const auto everything = [](IdleTweenAnimations& a) {
        a.pulseActive = true;
        a.rotateActive = true;
        a.delayedPunchScaleActive = true;
    };
    IdleScene mine(1, everything);
    // Both animators drive the same object, so a cleanup that went by target and not by id would
    // also stop the other one's tweens.
    IdleTweenAnimations& other = mine.holder->AddComponent<IdleTweenAnimations>();
    other.animationList.emplace_back(mine.objects[0]);
    everything(other);
    mine.RunTo(0.5f);
    engine::TweenManager& tweens = mine.app.GetScene().Tweens();
    EXPECT_EQ(tweens.ActiveCount(), 6);

    mine.app.GetScene().DestroyImmediate(*mine.idle);
    EXPECT_EQ(tweens.ActiveCount(), 3);
    // The swing hands over to the rocking in this time. A follow-up left behind by the destroyed
    // animator would raise the count above 3.
    mine.RunTo(5.0f);  // through the rotation's second phase and a punch
    EXPECT_EQ(tweens.ActiveCount(), 3);
}

TEST(IdleTweenAnimations, GoneObjectsAreNotAnimated) {
    IdleScene s(2, [](IdleTweenAnimations& a) {
        a.pulseActive = true;
        a.rotateActive = true;
        a.delayedPunchScaleActive = true;
        // Keeps the tweens from starting by themselves, so the first object is already gone when
        // AnimateList walks the list.
        a.startOnAwake = false;
    });
    engine::TweenManager& tweens = s.app.GetScene().Tweens();
    s.app.GetScene().DestroyImmediate(*s.objects[0]);
    s.idle->AnimateList();
    EXPECT_EQ(tweens.ActiveCount(), 3) << "only the object still there";

    // Gone during the first swing: the rocking never starts.
    s.app.GetScene().DestroyImmediate(*s.objects[1]);
    // Three seconds outlast the swing, so a rocking phase still waiting to follow it would show up
    // in the count.
    s.RunTo(3.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}
