/*
 * Schedules named callbacks on a component with Invoke and checks the frame on which each one
 * runs. Time moves only when the headless backend is stepped, so a delay maps to a fixed frame
 * count. The tests also cover the order of equal due times, cancelling by name or by destroying
 * the owner, and that disabling the component leaves its calls pending.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/headless/headless_backend.h"

using engine::HeadlessBackend;

namespace {

class Caller : public engine::Component {
public:
    std::vector<std::string> calls;
    void Note(const std::string& what) { calls.push_back(what + "@" + std::to_string(Time().FrameCount())); }
};

}  // namespace

TEST(TimedCall, FiresOnTheFrameItsDelayEnds) {
    HeadlessBackend app;  // 60 frames a second
    Caller& c = app.GetScene().CreateObject("c").AddComponent<Caller>();
    c.Invoke("OnLevelCompleteDelay", 1.0f, [&] { c.Note("delay"); });
    c.Invoke("EndJingleUnquietMusic", 0.5f, [&] { c.Note("jingle"); });
    EXPECT_TRUE(c.IsInvoking("OnLevelCompleteDelay"));
    // Ten frames more than the longer delay needs, so a call that wrongly repeated or came a
    // little late would show in the list.
    app.Step(70);
    EXPECT_THAT(c.calls, ::testing::ElementsAre("jingle@30", "delay@60"));
    EXPECT_FALSE(c.IsInvoking("OnLevelCompleteDelay"));
}

TEST(TimedCall, SameDueTimeKeepsSchedulingOrderAndZeroDelayWaitsAFrame) {
    HeadlessBackend app;
    Caller& c = app.GetScene().CreateObject("c").AddComponent<Caller>();
    // 0.1 s is 6 frames, so "a" and "b" fall due together. "chained" is scheduled during frame 6
    // with no delay, yet must wait for frame 7 instead of joining the calls already running.
    c.Invoke("a", 0.1f, [&] {
        c.Note("a");
        c.Invoke("chained", 0.0f, [&] { c.Note("chained"); });
    });
    c.Invoke("b", 0.1f, [&] { c.Note("b"); });
    app.Step(8);
    EXPECT_THAT(c.calls, ::testing::ElementsAre("a@6", "b@6", "chained@7"));
}

TEST(TimedCall, CancelledByNameAndByDeath) {
    HeadlessBackend app;
    engine::Scene& scene = app.GetScene();
    Caller& c = scene.CreateObject("c").AddComponent<Caller>();
    int fired = 0;
    c.Invoke("DelayedActivateControlsAfterCut", 2.0f, [&] { ++fired; });
    c.Invoke("keep", 0.5f, [&] { ++fired; });
    c.CancelInvoke("DelayedActivateControlsAfterCut");
    app.AdvanceSeconds(3.0f);
    EXPECT_EQ(fired, 1);

    // The counter belongs to the test, not to the component, so it can still be read after the
    // owner is gone; it must stay at the 1 left by "keep".
    Caller& doomed = scene.CreateObject("doomed").AddComponent<Caller>();
    doomed.Invoke("later", 0.5f, [&] { ++fired; });
    doomed.SetEnabled(false);  // disabling does not cancel
    scene.Destroy(doomed.Owner());
    app.AdvanceSeconds(1.0f);
    EXPECT_EQ(fired, 1);
}

TEST(TimedCall, KeepsRunningWhileComponentIsDisabled) {
    HeadlessBackend app;
    Caller& c = app.GetScene().CreateObject("c").AddComponent<Caller>();
    c.SetEnabled(false);
    bool fired = false;
    c.Invoke("x", 0.1f, [&] { fired = true; });
    app.AdvanceSeconds(0.2f);
    EXPECT_TRUE(fired);
}
