/*
 * Runs named coroutines of a component in a headless scene and compares the notes they leave with
 * the frames expected. Walker's routines write entries such as "cut@0" into a list, so order and
 * timing are checked together. A routine runs up to its first wait inside StartRoutine; the later
 * parts run as the backend advances. The tests then cover what ends a routine (its name,
 * deactivation, the component's death, an exception) and how the scene counts routines as pending
 * work.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/quiet_log.h"
#include "engine/headless/headless_backend.h"
#include "engine/tween/tween_manager.h"

using engine::HeadlessBackend;
using engine::NextFrame;
using engine::Routine;
using engine::WaitSeconds;

namespace {

// Notes the frame at each step of its routines.
class Walker : public engine::Component {
public:
    // Binding steps to own_ before own_ is constructed is fine, since nothing is read through the
    // reference until later. The other constructor takes a list that must outlive the component.
    Walker() : steps(own_) {}
    explicit Walker(std::vector<std::string>& journal) : steps(journal) {}
    std::vector<std::string>& steps;

    // No wait stands between the last cell and "done", so both carry the same frame.
    Routine Removal(int cells) {
        steps.push_back("cut@" + Frame());
        for (int i = 0; i < cells; ++i) {
            co_await WaitSeconds{0.2f};
            steps.push_back("cell@" + Frame());
        }
        steps.push_back("done@" + Frame());
    }

    // Never returns by itself, so something outside has to end it. The wait comes before the note:
    // started at frame 0, its first entry is tick@1.
    Routine Ticker() {
        while (true) {
            co_await NextFrame{};
            steps.push_back("tick@" + Frame());
        }
    }

    // Needs a journal from outside the component if the notes are to be read after the object is
    // gone. The second wait is the point of the test: the routine suspends there with its owner
    // destroyed and must not be resumed.
    Routine DestroyOwnObject() {
        co_await NextFrame{};
        GetScene().DestroyImmediate(Owner());
        steps.push_back("after-destroy");
        co_await NextFrame{};
        steps.push_back("never");
    }

    // The wait moves the throw out of StartRoutine and into a later frame's resumption.
    Routine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("routine failed");
    }

private:
    std::vector<std::string> own_;
    std::string Frame() const { return std::to_string(Time().FrameCount()); }
};

}  // namespace

TEST(Routine, RunsAtOnceThenResumesAfterEachWait) {
    HeadlessBackend app;  // 60 frames a second
    Walker& w = app.GetScene().CreateObject("hand").AddComponent<Walker>();
    ASSERT_TRUE(w.StartRoutine("AnimateOutArmSegments", w.Removal(2)));
    EXPECT_THAT(w.steps, ::testing::ElementsAre("cut@0"));
    EXPECT_TRUE(w.IsRoutineRunning("AnimateOutArmSegments"));
    app.Step(30);
    // 0.2 s is 12 frames of 1/60 s.
    EXPECT_THAT(w.steps, ::testing::ElementsAre("cut@0", "cell@12", "cell@24", "done@24"));
    EXPECT_FALSE(w.IsRoutineRunning("AnimateOutArmSegments"));
}

TEST(Routine, StopByNameAndRestart) {
    HeadlessBackend app;
    Walker& w = app.GetScene().CreateObject("hand").AddComponent<Walker>();
    w.StartRoutine("HeldMovementTick", w.Ticker());
    app.Step(2);
    w.StopRoutine("HeldMovementTick");
    // Frames 3 and 4 pass with the routine stopped and leave no note. The restart at frame 4 then
    // waits one frame, hence tick@5.
    app.Step(2);
    w.StartRoutine("HeldMovementTick", w.Ticker());
    app.Step(1);
    EXPECT_THAT(w.steps, ::testing::ElementsAre("tick@1", "tick@2", "tick@5"));
}

TEST(Routine, StopsWithDeactivationButNotWithDisable) {
    HeadlessBackend app;
    engine::SceneObject& o = app.GetScene().CreateObject("hand");
    Walker& w = o.AddComponent<Walker>();
    w.StartRoutine("tick", w.Ticker());
    w.SetEnabled(false);
    app.Step();
    EXPECT_EQ(w.steps.size(), 1u) << "a disabled component's routine goes on";
    o.SetActive(false);
    app.Step();
    EXPECT_EQ(w.steps.size(), 1u);
    EXPECT_FALSE(w.IsRoutineRunning("tick"));
}

TEST(Routine, DiesWithItsComponentEvenWhenItDestroysItself) {
    HeadlessBackend app;
    engine::Scene& scene = app.GetScene();
    std::vector<std::string> journal;
    Walker& w = scene.CreateObject("hand").AddComponent<Walker>(journal);
    w.StartRoutine("self", w.DestroyOwnObject());
    app.Step();   // the routine destroys its object mid-run; memory stays until frame end
    app.Step(3);  // no resumption afterwards (ASan would flag a touch of freed memory)
    EXPECT_THAT(journal, ::testing::ElementsAre("after-destroy"));
    EXPECT_EQ(scene.Find("hand"), nullptr);

    // Here the destruction comes from outside, while the routine is suspended. The notes die with
    // the component, so the check is simply that stepping on does no harm.
    Walker& other = scene.CreateObject("other").AddComponent<Walker>();
    other.StartRoutine("tick", other.Ticker());
    scene.DestroyImmediate(other.Owner());
    app.Step(2);
}

TEST(Routine, RefusedOnInactiveObjectAndErrorsAreLogged) {
    test::QuietLog log;
    HeadlessBackend app;
    engine::SceneObject& o = app.GetScene().CreateObject("sleeping");
    Walker& w = o.AddComponent<Walker>();
    o.SetActive(false);
    EXPECT_FALSE(w.StartRoutine("tick", w.Ticker()));
    o.SetActive(true);
    // The object is active again, so this one starts and fails on the next frame. The log
    // therefore holds the refusal first, then the exception's own text.
    w.StartRoutine("bad", w.Throws());
    app.Step(2);
    EXPECT_FALSE(w.IsRoutineRunning("bad"));
    EXPECT_THAT(log.Texts(), ::testing::ElementsAre("Routine \"tick\" not started: object \"sleeping\" is inactive.",
                                                    "routine failed"));
}

TEST(Routine, PendingCallsAndRoutinesLeaveTweensOut) {
    HeadlessBackend app;
    engine::Scene& scene = app.GetScene();
    Walker& w = scene.CreateObject("w").AddComponent<Walker>();
    float value = 0.0f;
    // The tween lasts 1 s while the test advances 0.3 + 0.2 = 0.5 s in all, so it is still running
    // at the last check.
    scene.Tweens().To<float>([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
    EXPECT_TRUE(scene.HasPendingWork());
    EXPECT_FALSE(scene.HasPendingCallsOrRoutines()) << "a tween alone";
    w.StartRoutine("Removal", w.Removal(1));
    EXPECT_TRUE(scene.HasPendingCallsOrRoutines());
    app.AdvanceSeconds(0.3f);
    EXPECT_FALSE(scene.HasPendingCallsOrRoutines()) << "the routine is over";
    w.Invoke("later", 0.1f, [] {});
    EXPECT_TRUE(scene.HasPendingCallsOrRoutines());
    app.AdvanceSeconds(0.2f);
    EXPECT_FALSE(scene.HasPendingCallsOrRoutines());
    EXPECT_TRUE(scene.HasPendingWork()) << "the tween runs on";
}
