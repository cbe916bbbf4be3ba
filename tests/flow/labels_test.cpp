/*
 * Checks two components that fill in a text label when the scene starts: one with the platform's
 * version, the other with the name of an object it points to. Each test builds a small headless
 * scene by hand, and the first Step is what makes the text appear.
 */
#include <gtest/gtest.h>

#include "engine/headless/headless_backend.h"
#include "engine/platform/version.h"
#include "engine/ui/text_label.h"
#include "flow/set_level_number_text.h"
#include "flow/set_version_string.h"

TEST(SetVersionString, ShowsThePlatformVersionOnItsOwnLabelAtStart) {
    engine::HeadlessBackend app;
    engine::SceneObject& panel = app.GetScene().CreateObject("VersionPanel");
    auto& label = panel.AddComponent<engine::TextLabel>();
    panel.AddComponent<halfway::SetVersionString>();
    // Adding the component writes nothing yet; the text comes with the first step.
    EXPECT_EQ(label.text, "");
    app.Step();
    EXPECT_EQ(label.text, app.GetPlatform().Version());
    EXPECT_EQ(label.text, engine::kApplicationVersion);
}

TEST(SetLevelNumberText, ShowsTheNameOfTheChosenObjectAtStart) {
    engine::HeadlessBackend app;
    engine::Scene& scene = app.GetScene();
    engine::SceneObject& level = scene.CreateObject("Level 12");
    auto& label = scene.CreateObject("Caption").AddComponent<engine::TextLabel>();
    auto& setter = scene.CreateObject("Setter").AddComponent<halfway::SetLevelNumberText>();
    // Both pointers must be set before the first step, because the name is read then and not
    // again.
    setter.text = &label;
    setter.toGetName = &level;
    app.Step();
    EXPECT_EQ(label.text, "Level 12");

    // Only at start: a later rename is not followed.
    level.SetName("Level 13");
    app.Step();
    EXPECT_EQ(label.text, "Level 12");
}
