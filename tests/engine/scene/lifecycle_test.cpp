/*
 * Pins down when component hooks run: on creation, over frames, when objects or components are
 * switched on and off, and on destruction or reload. Recorder components write entries such as
 * "r:Update" to a shared Journal, and the tests compare it with the expected sequence, often
 * clearing it first so that one step is seen alone. Step runs whole frames, while calls made
 * between steps show what takes effect at once and what waits for the end of a frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "common/quiet_log.h"
#include "common/recorder.h"
#include "engine/headless/headless_backend.h"

using engine::HeadlessBackend;
using engine::SceneObject;
using test::Journal;
using test::Recorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Finds its partner on another object in Awake: only works when both were
// made in one build.
class Seeker : public engine::Component {
public:
    explicit Seeker(std::string partner) : partner_(std::move(partner)) {}
    bool foundInAwake = false;

protected:
    void Awake() override {
        SceneObject* other = GetScene().Find(partner_);
        // Finding the object isn't enough: its Seeker must be there as well, so the flag shows
        // that objects and components were all in place before the first Awake.
        foundInAwake = other != nullptr && other->GetComponent<Seeker>() != nullptr;
    }

private:
    std::string partner_;
};

}  // namespace

TEST(SceneLifecycle, RunsHooksInOrderAcrossFrames) {
    Journal j;  // outlives the scene, whose teardown still writes to it
    HeadlessBackend app;
    SceneObject& o = app.GetScene().CreateObject("o");
    Recorder& r = o.AddComponent<Recorder>(j, "r");
    // Outside of Build a component wakes as soon as it is added, before any frame. Start is left
    // for the first step, as the next check shows.
    EXPECT_THAT(j, ElementsAre("r:Awake", "r:OnEnable"));

    j.clear();
    app.Step(2);
    EXPECT_THAT(j, ElementsAre("r:Start", "r:Update", "r:LateUpdate", "r:Update", "r:LateUpdate"));

    j.clear();
    r.SetEnabled(false);
    // A whole frame passes while the component is disabled and leaves no entry. Enabling it again
    // does not repeat Awake or Start.
    app.Step();
    r.SetEnabled(true);
    EXPECT_THAT(j, ElementsAre("r:OnDisable", "r:OnEnable"));

    j.clear();
    app.GetScene().Destroy(o);
    EXPECT_THAT(j, IsEmpty()) << "Destroy waits for the end of the frame";
    app.Step();
    // An object marked for destruction still gets its full frame, and is then disabled before it
    // is destroyed.
    EXPECT_THAT(j, ElementsAre("r:Update", "r:LateUpdate", "r:OnDisable", "r:OnDestroy"));
}

TEST(SceneLifecycle, StartWaitsUntilEnabledAndRunsOnce) {
    Journal j;  // outlives the scene, whose teardown still writes to it
    HeadlessBackend app;
    Recorder& r = app.GetScene().CreateObject("o").AddComponent<Recorder>(j, "r");
    r.SetEnabled(false);
    app.Step(3);
    r.SetEnabled(true);
    // Switching off and on again with no frame in between must not lead to a second Start. The two
    // updates counted below come from the last two frames, so the three disabled ones gave none.
    r.SetEnabled(false);
    r.SetEnabled(true);
    app.Step(2);
    const auto starts = std::count(j.begin(), j.end(), "r:Start");
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "r:Update"), 2);
}

TEST(SceneLifecycle, BuildWakesOnlyWhenEverythingExists) {
    HeadlessBackend app;
    engine::Scene& scene = app.GetScene();
    Seeker* a = nullptr;
    Seeker* b = nullptr;
    // Waking is held back until the function returns. Without that, a would look for b in its
    // Awake before b had been created.
    scene.Build([&] {
        a = &scene.CreateObject("a").AddComponent<Seeker>("b");
        b = &scene.CreateObject("b").AddComponent<Seeker>("a");
    });
    EXPECT_TRUE(a->foundInAwake);
    EXPECT_TRUE(b->foundInAwake);
}

TEST(SceneLifecycle, ActiveFlagWakesAndSendsEnableDownTheHierarchy) {
    Journal j;
    HeadlessBackend app;
    engine::Scene& scene = app.GetScene();
    SceneObject& parent = scene.CreateObject("parent");
    // Switched off before the child exists, so the child's component is added below an inactive
    // object and its Awake has to wait.
    parent.SetActive(false);
    SceneObject& child = scene.CreateObject("child", &parent);
    child.AddComponent<Recorder>(j, "c");
    app.Step();
    EXPECT_THAT(j, IsEmpty()) << "nothing wakes below an inactive object";

    parent.SetActive(true);
    EXPECT_THAT(j, ElementsAre("c:Awake", "c:OnEnable"));
    EXPECT_TRUE(child.ActiveInHierarchy());

    j.clear();
    parent.SetActive(false);
    EXPECT_THAT(j, ElementsAre("c:OnDisable"));
    // Switching off the parent leaves the child's own flag alone, which is why the child comes
    // back by itself when the parent does.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    app.Step();
    EXPECT_THAT(j, ElementsAre("c:OnDisable")) << "no updates while inactive";
}

TEST(SceneLifecycle, DestroyImmediateActsAtOnceAndRefsReadNull) {
    Journal j;
    HeadlessBackend app;
    engine::Scene& scene = app.GetScene();
    SceneObject& level = scene.CreateObject("level");
    SceneObject& hand = scene.CreateObject("hand", &level);
    Recorder& r = hand.AddComponent<Recorder>(j, "hand");
    // These are taken before the destruction to show that they turn null by themselves, both for
    // the object named in the call and for a component on its child.
    engine::Ref<Recorder> ref = &r;
    engine::Ref<SceneObject> levelRef = &level;
    app.Step();
    j.clear();

    scene.DestroyImmediate(level);
    EXPECT_THAT(j, ElementsAre("hand:OnDisable", "hand:OnDestroy"));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(levelRef);
    EXPECT_EQ(scene.Find("hand"), nullptr);
    // The end of the next frame must not run the hooks a second time, so the journal is expected
    // to be unchanged.
    app.Step();
    EXPECT_THAT(j, ElementsAre("hand:OnDisable", "hand:OnDestroy"));
}

TEST(SceneLifecycle, ObjectDestroyingItselfInUpdateIsSafe) {
    Journal j;
    HeadlessBackend app;
    engine::Scene& scene = app.GetScene();
    Recorder& r = scene.CreateObject("self").AddComponent<Recorder>(j, "r");
    // Destroys the object while its own Update is still running, so the frame must get through the
    // rest of its work with a component that is already gone. Two frames are stepped and one
    // update is counted.
    r.onUpdate = [&scene](Recorder& me) {
        scene.DestroyImmediate(me.Owner());
        // Still safe to touch: memory goes at the end of the frame.
        EXPECT_TRUE(me.IsDestroyed());
    };
    app.Step(2);
    EXPECT_EQ(std::count(j.begin(), j.end(), "r:Update"), 1);
}

TEST(SceneLifecycle, ComponentsMadeDuringUpdateStartNextFrame) {
    Journal j;
    HeadlessBackend app;
    engine::Scene& scene = app.GetScene();
    Recorder& maker = scene.CreateObject("maker").AddComponent<Recorder>(j, "maker");
    bool made = false;
    maker.onUpdate = [&](Recorder&) {
        // The hook runs in every frame, so without this flag each update would add another object
        // and the second frame's entries would not match.
        if (made) return;
        made = true;
        scene.CreateObject("late").AddComponent<Recorder>(j, "late");
    };
    j.clear();
    app.Step();
    // The new component wakes in the middle of the update but gets neither Start, Update nor
    // LateUpdate in this frame.
    EXPECT_THAT(j, ElementsAre("maker:Start", "maker:Update", "late:Awake", "late:OnEnable", "maker:LateUpdate"));
    j.clear();
    app.Step();
    // Its Start comes before the first Update of the frame, even that of the older component, and
    // all updates come before the late ones.
    EXPECT_THAT(j, ElementsAre("late:Start", "maker:Update", "late:Update", "maker:LateUpdate", "late:LateUpdate"));
}

TEST(SceneLifecycle, InstantiateBuildsIndependentCopiesUnderParent) {
    Journal j;
    HeadlessBackend app;
    engine::Scene& scene = app.GetScene();
    int built = 0;
    // The counter is shared by reference, so each copy gets its own name, "Level 0" and then
    // "Level 1". The last check uses this to tell which copy is left.
    engine::Prefab prefab{"level", [&](engine::Scene& s, SceneObject* parent) -> SceneObject& {
                              SceneObject& root = s.CreateObject("Level " + std::to_string(built++), parent);
                              root.AddComponent<Recorder>(j, "copy");
                              return root;
                          }};
    SceneObject& screen = scene.CreateObject("screen");
    SceneObject& first = scene.Instantiate(prefab, &screen);
    SceneObject& second = scene.Instantiate(prefab, &screen);
    EXPECT_EQ(first.Parent(), &screen);
    EXPECT_NE(first.GetComponent<Recorder>(), second.GetComponent<Recorder>());
    EXPECT_EQ(screen.Children().size(), 2u);
    scene.DestroyImmediate(first);
    // The child list shrinks at once, without waiting for the end of the frame.
    EXPECT_EQ(screen.Children().size(), 1u);
    EXPECT_EQ(screen.FindChild("Level 1"), &second);
}

TEST(SceneLifecycle, ReloadRebuildsSceneAndKeepsPersistentObjects) {
    Journal j;
    HeadlessBackend app;
    engine::Scene& scene = app.GetScene();
    int builds = 0;
    scene.SetBuilder([&](engine::Scene& s) {
        ++builds;
        s.CreateObject("controller").AddComponent<Recorder>(j, "controller");
    });
    scene.Load();
    // Made outside the builder, so a rebuild would not create it again; finding it after the
    // reload means that it was kept.
    SceneObject& keeper = scene.CreateObject("TimeKeeper");
    keeper.SetPersistent(true);
    keeper.AddComponent<Recorder>(j, "keeper");
    app.Step();
    j.clear();

    scene.RequestReload();
    EXPECT_EQ(builds, 1) << "a reload waits for the end of the frame";
    app.Step();
    EXPECT_EQ(builds, 2);
    // Checks just that both entries are present, since the journal also holds the keeper's updates
    // from the same frame. The one root counted below is the rebuilt controller.
    EXPECT_THAT(j, ::testing::IsSupersetOf({"controller:OnDestroy", "controller:Awake"}));
    EXPECT_EQ(std::count(j.begin(), j.end(), "keeper:OnDestroy"), 0);
    EXPECT_EQ(scene.Roots().size(), 1u) << "persistent objects are not listed";
    EXPECT_NE(scene.Find("TimeKeeper"), nullptr);
}

TEST(SceneLifecycle, ExceptionInOneComponentIsLoggedAndFrameGoesOn) {
    test::QuietLog log;
    Journal j;  // outlives the scene, whose teardown still writes to it
    HeadlessBackend app;
    Recorder& bad = app.GetScene().CreateObject("bad").AddComponent<Recorder>(j, "bad");
    // Added after the throwing component, so its updates show that the frame carries on past the
    // exception.
    app.GetScene().CreateObject("good").AddComponent<Recorder>(j, "good");
    bad.onUpdate = [](Recorder&) { throw std::runtime_error("List is empty :'("); };
    app.Step(2);
    EXPECT_EQ(std::count(j.begin(), j.end(), "good:Update"), 2);
    // One entry for each of the two frames: a component that throws is not switched off, and is
    // called again in the next frame.
    EXPECT_THAT(log.Texts(), ElementsAre("List is empty :'(", "List is empty :'("));
}

TEST(SceneLifecycle, StallClampsFrameTime) {
    HeadlessBackend app;
    // Passes the frame time directly, where Step takes a number of frames, so that a single very
    // long frame can be tried.
    app.GetScene().Frame(5.0f);  // a window dragged for five seconds
    EXPECT_FLOAT_EQ(app.GetScene().Time().DeltaTime(), app.GetScene().Time().MaxDeltaTime());
}
