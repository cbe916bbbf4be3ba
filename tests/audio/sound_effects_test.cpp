/*
 * Checks that raising PlaySFX on the game context starts the matching source, and only that one.
 * The rig's output records each start as a voice, so the tests compare the number of voices before
 * and after a raise, then look at the newest voice for its clip and gain. Raising the same effect
 * again restarts its single source, while different effects overlap.
 */
#include "audio/sound_effects.h"

#include <gtest/gtest.h>

#include "audio/game_audio_rig.h"
#include "audio/sfx_recipes.h"
#include "board/game_context.h"
#include "engine/audio/audio_mixer.h"

using halfway::SFX;
using halfway::SoundEffects;

TEST(SoundEffects, EachValuePlaysItsOwnSourceAndNothingElse) {
    test::GameAudioRig rig;
    const float sfxGain = rig.audio.mixer->GroupGain(rig.audio.mixer->FindGroup("SFX"));
    for (int i = 0; i < halfway::kSfxCount; ++i) {
        const auto value = static_cast<SFX>(i);
        const std::string name(halfway::SfxClipName(value));
        SCOPED_TRACE(name);
        // Voices pile up over the loop because the rig is shared, so each pass counts from its own
        // starting number.
        const std::size_t before = rig.out.Voices().size();
        halfway::GameContext::Of(rig.app.GetScene()).soundEffects.PlaySFX.Raise(value);
        // Must hold before back() is read, or the checks below would look at the voice of an
        // earlier effect.
        ASSERT_EQ(rig.out.Voices().size(), before + 1);
        const auto& voice = rig.out.Voices().back();
        EXPECT_EQ(voice.clip, name);
        EXPECT_FALSE(voice.loop);
        engine::AudioSource* source = rig.audio.soundEffects->SourceFor(value)->Get();
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->Owner().Name(), name);
        EXPECT_TRUE(source->IsPlaying());
        // What is heard is the source's own volume times the gain of the SFX group.
        EXPECT_NEAR(voice.startGain, source->volume * sfxGain, 1e-6f);
    }
}

TEST(SoundEffects, ASoundRaisedTwiceInAStepIsHeardOnceRestarted) {
    test::GameAudioRig rig;
    halfway::GameContext::Of(rig.app.GetScene()).soundEffects.PlaySFX.Raise(SFX::doorOpen);
    halfway::GameContext::Of(rig.app.GetScene()).soundEffects.PlaySFX.Raise(SFX::doorOpen);
    // Two starts are recorded but one voice is left playing: the second raise cuts off the first.
    EXPECT_EQ(rig.out.StartCount("doorOpen"), 2);
    const auto playing = rig.out.Playing();
    EXPECT_EQ(std::count_if(playing.begin(), playing.end(), [](auto* v) { return v->clip == "doorOpen"; }), 1);

    // A different sound does not cut it off.
    halfway::GameContext::Of(rig.app.GetScene()).soundEffects.PlaySFX.Raise(SFX::buttomPress);
    // No end by the present time means that the voice is still sounding.
    EXPECT_TRUE(rig.out.Last("doorOpen")->EndBy(rig.app.GetScene().Time().Now()) == std::nullopt);
}

TEST(SoundEffects, UnknownValuesAndADisabledPlayerPlayNothing) {
    test::GameAudioRig rig;
    const std::size_t before = rig.out.Voices().size();
    halfway::GameContext::Of(rig.app.GetScene()).soundEffects.PlaySFX.Raise(static_cast<SFX>(13));
    // A negative value would be out of range as an index, so it must be turned away as well as one
    // that is too large.
    halfway::GameContext::Of(rig.app.GetScene()).soundEffects.PlaySFX.Raise(static_cast<SFX>(-1));
    EXPECT_EQ(rig.out.Voices().size(), before);

    rig.audio.soundEffects->SetEnabled(false);
    EXPECT_FALSE(halfway::GameContext::Of(rig.app.GetScene()).soundEffects.PlaySFX.HasListeners());
    halfway::GameContext::Of(rig.app.GetScene()).soundEffects.PlaySFX.Raise(SFX::woosh);
    EXPECT_EQ(rig.out.Voices().size(), before);
    rig.audio.soundEffects->SetEnabled(true);
    halfway::GameContext::Of(rig.app.GetScene()).soundEffects.PlaySFX.Raise(SFX::woosh);
    // Exactly one start: the raise made while disabled was dropped, not held back until the player
    // was enabled again.
    EXPECT_EQ(rig.out.StartCount("woosh"), 1);
}
