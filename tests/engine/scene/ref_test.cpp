// A Ref reads null once its target dies; reading *through* one that is null
// is a caller's bug, stopped with the type's name (debug) or thrown so the
// scene's guard ends just that callback (release).
#include "engine/scene/ref.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "common/quiet_log.h"
#include "common/recorder.h"
#include "engine/headless/headless_backend.h"
#include "engine/log/log.h"

namespace {

using engine::Ref;
using engine::SceneObject;
using ::testing::HasSubstr;

class Probe : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Probe";
    int value = 7;
};

// Throws in place of stopping, as release builds do, for one test.
struct ReleaseBehaviour {
    ReleaseBehaviour() : old(engine::SetStopOnMissingReference(false)) {}
    ~ReleaseBehaviour() { engine::SetStopOnMissingReference(old); }
    bool old;
};

std::string MessageOf(const auto& read) {
    try {
        read();
    } catch (const engine::MissingReference& e) {
        return e.what();
    }
    return "nothing thrown";
}

TEST(RefGuard, ReadingThroughAMissingTargetNamesTheTypeAndWhy) {
    test::QuietLog quiet;
    engine::HeadlessBackend app;
    SceneObject& object = app.GetScene().CreateObject("probe");
    Ref<Probe> live = &object.AddComponent<Probe>();
    Ref<Probe> unset;
    Ref<SceneObject> objectRef = &object;
    EXPECT_EQ(live->value, 7);
    app.GetScene().DestroyImmediate(object);
    ASSERT_FALSE(live) << "the safe reads still say null";
    EXPECT_EQ(live.Get(), nullptr);

    ReleaseBehaviour release;
    EXPECT_EQ(MessageOf([&] { return live->value; }), "Ref<Probe> used after its target was destroyed");
    EXPECT_EQ(MessageOf([&] { return (*unset).value; }), "Ref<Probe> used but never set");
    EXPECT_EQ(MessageOf([&] { return objectRef->Name(); }),
              "Ref<engine::SceneObject> used after its target was destroyed")
        << "a type without kTypeName goes by its C++ name";
}

TEST(RefGuard, InReleaseTheSceneEndsOnlyTheFaultyCallback) {
    test::QuietLog quiet;
    engine::Log::ClearLines();
    ReleaseBehaviour release;
    test::Journal j;  // outlives the scene, whose teardown still writes to it
    engine::HeadlessBackend app;
    Ref<Probe> gone;
    int frames = 0;
    test::Recorder& r = app.GetScene().CreateObject("reader").AddComponent<test::Recorder>(j, "reader");
    r.onUpdate = [&](test::Recorder&) {
        ++frames;
        (void)gone->value;
    };
    app.Step(3);
    EXPECT_EQ(frames, 3) << "every frame went on";
    ASSERT_FALSE(engine::Log::Lines().empty());
    EXPECT_THAT(engine::Log::Lines().back().text, HasSubstr("Ref<Probe> used but never set"));
}

TEST(RefGuardDeathTest, DebugBuildsStopAtTheBadRead) {
    const bool stops = engine::SetStopOnMissingReference(true);
    engine::SetStopOnMissingReference(stops);
    if (!stops) GTEST_SKIP() << "this build throws instead";
    Ref<Probe> unset;
    EXPECT_DEATH((void)unset->value, "Ref<Probe> used but never set");
}

}  // namespace
