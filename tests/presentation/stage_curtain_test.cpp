/*
 * Checks a curtain that fades an image's alpha in and out and reports back when done. FadeIn
 * enables the image at once, while FadeOut disables it only at the end, before its callback runs.
 * Each scene sets the starting alpha and enabled state, then steps frames to look at the fade
 * midway and at its end.
 */
#include "presentation/stage_curtain.h"

#include <gtest/gtest.h>

#include "engine/headless/headless_backend.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"

using halfway::StageCurtain;

namespace {

struct CurtainScene {
    engine::HeadlessBackend app;
    engine::Image* image = nullptr;
    StageCurtain* curtain = nullptr;

    CurtainScene(bool imageEnabled, float alpha) {
        engine::SceneObject& object = app.GetScene().CreateObject("Curtain");
        image = &object.AddComponent<engine::Image>();
        image->color = engine::Color{0.1f, 0.2f, 0.3f, alpha};
        image->SetEnabled(imageEnabled);
        curtain = &object.AddComponent<StageCurtain>();
        // The curtain is given its image directly; the last test destroys that image to leave it
        // with none.
        curtain->m_Image = image;
    }
};

}  // namespace

TEST(StageCurtain, FadeOutEndsTransparentAndDisabledThenCallsBack) {
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "image enabled" : "image never enabled");
        CurtainScene s(enabled, 1.0f);
        int calls = 0;
        s.curtain->FadeOut(0.1f, [&] {
            // Checked inside the callback, because after the fade the order of the two could no
            // longer be told.
            EXPECT_FALSE(s.image->Enabled()) << "disabled before the callback runs";
            ++calls;
        });
        EXPECT_EQ(s.image->Enabled(), enabled) << "fading out does not switch the image on";

        // Three frames are partway through the 0.1 s fade, and three more complete it.
        s.app.Step(3);
        EXPECT_GT(s.image->color.a, 0.0f);
        EXPECT_LT(s.image->color.a, 1.0f);
        EXPECT_EQ(calls, 0);
        s.app.Step(3);
        EXPECT_EQ(s.image->color.a, 0.0f);
        EXPECT_FALSE(s.image->Enabled());
        EXPECT_EQ(calls, 1);
        EXPECT_FLOAT_EQ(s.image->color.b, 0.3f) << "only the alpha fades";
    }
}

TEST(StageCurtain, FadeInEnablesAtOnceAndCallsBackWhenOpaque) {
    CurtainScene s(false, 0.0f);
    int calls = 0;
    s.curtain->FadeIn(0.5f, [&] { ++calls; });
    EXPECT_TRUE(s.image->Enabled());
    s.app.AdvanceSeconds(0.25f);
    EXPECT_GT(s.image->color.a, 0.0f);
    EXPECT_EQ(calls, 0);
    s.app.AdvanceSeconds(0.25f);
    // Compared exactly: the fade has to land on full alpha, not just close to it.
    EXPECT_EQ(s.image->color.a, 1.0f);
    EXPECT_EQ(calls, 1);

    s.curtain->FadeOut(0.1f);  // no callback: just fades
    s.app.AdvanceSeconds(0.1f);
    EXPECT_FALSE(s.image->Enabled());
    s.curtain->FadeIn(0.1f);
    s.app.AdvanceSeconds(0.1f);
    EXPECT_TRUE(s.image->Enabled());
    EXPECT_EQ(s.image->color.a, 1.0f);
    // Still 1 after two fades without a callback, so the first one's callback was not kept and run
    // again.
    EXPECT_EQ(calls, 1);
}

TEST(StageCurtain, WithoutAnImageFadesDoNothing) {
    CurtainScene s(true, 1.0f);
    // The curtain outlives its image here, and s.image dangles from now on.
    s.app.GetScene().DestroyImmediate(*s.image);
    int calls = 0;
    s.curtain->FadeOut(0.1f, [&] { ++calls; });
    s.curtain->FadeIn(0.1f, [&] { ++calls; });
    EXPECT_EQ(s.app.GetScene().Tweens().ActiveCount(), 0);
    s.app.AdvanceSeconds(0.5f);
    EXPECT_EQ(calls, 0);
}
