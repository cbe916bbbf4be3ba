/*
 * Checks the music's loop, mute and fades on a rig whose recorded voices tell what was heard. The
 * tests drive the manager as play does, by raising events on the game context or pressing M, then
 * let simulated time pass before reading the result. Mute and volume are separate: the mute flag
 * silences a source at once, while the fades move only the music's volume, between 1 and 0.2.
 */
#include "audio/audio_manager.h"

#include <gtest/gtest.h>

#include "audio/game_audio_rig.h"
#include "board/game_context.h"
#include "engine/audio/audio_mixer.h"
#include "flow/level_controller.h"

using halfway::AudioManager;
using halfway::LevelController;
using halfway::SFX;
using halfway::SoundEffects;

TEST(AudioManager, TheMusicLoopsFromTheFirstFrameThroughTheMusicGroup) {
    test::GameAudioRig rig;
    const auto& music = rig.MusicVoice();
    EXPECT_TRUE(music.loop);
    EXPECT_EQ(music.start, 0.0);
    EXPECT_EQ(rig.out.StartCount("music"), 1);
    // The gain of the music source's own mixer group, which must come out lower than that of the
    // group named Music.
    const float chain = rig.audio.mixer->GroupGain(rig.Music().outputAudioMixerGroup.group);
    EXPECT_NEAR(music.gain, chain, 1e-6f);
    EXPECT_LT(chain, rig.audio.mixer->GroupGain(rig.audio.mixer->FindGroup("Music"))) << "the bed sits lower";
    // Longer than one pass of the tune, which the clip tests hold to 30 seconds at most, so only a
    // looping source still plays.
    rig.app.AdvanceSeconds(60.0f);
    EXPECT_TRUE(rig.Music().IsPlaying());
}

TEST(AudioManager, TheMKeyMutesMusicAndEveryEffectAtOnceAndTheHintsFollow) {
    test::GameAudioRig rig;
    AudioManager& manager = rig.Manager();
    // Makes sure the loops over the sources below cover every effect and do not pass on an empty
    // list.
    ASSERT_EQ(manager.sfx.size(), static_cast<std::size_t>(halfway::kSfxCount));
    EXPECT_EQ(rig.muteText->text, "scene text") << "the hints keep their scene text until the first toggle";

    rig.PressM();
    EXPECT_TRUE(manager.mutedByPlayer);
    EXPECT_TRUE(rig.Music().mute);
    for (const auto& source : manager.sfx) EXPECT_TRUE(source->mute) << source->Owner().Name();
    EXPECT_EQ(rig.muteText->text, "unmute: M");
    EXPECT_EQ(rig.titleMuteText->text, "press M to unmute");
    EXPECT_EQ(rig.MusicVoice().gain, 0.0f);
    EXPECT_TRUE(rig.Music().IsPlaying()) << "muted music plays on unheard";
    halfway::GameContext::Of(rig.app.GetScene()).soundEffects.PlaySFX.Raise(SFX::handMove);
    // A muted effect still starts a voice, but at gain 0, so the mute shows in the gain and not in
    // a missing start.
    EXPECT_EQ(rig.out.Last("handMove")->startGain, 0.0f);

    rig.PressM();
    EXPECT_FALSE(manager.mutedByPlayer);
    EXPECT_FALSE(rig.Music().mute);
    for (const auto& source : manager.sfx) EXPECT_FALSE(source->mute);
    EXPECT_EQ(rig.muteText->text, "mute: M");
    EXPECT_EQ(rig.titleMuteText->text, "press M to mute");
    EXPECT_GT(rig.MusicVoice().gain, 0.0f);
    halfway::GameContext::Of(rig.app.GetScene()).soundEffects.PlaySFX.Raise(SFX::handMove);
    EXPECT_GT(rig.out.Last("handMove")->startGain, 0.0f);

    rig.app.GetScene().Input().SetButton(*rig.keyboard, "m", true);
    // Ten frames with the key down. A toggle on each frame would be an even number of them and end
    // unmuted, so the check would fail.
    rig.app.Step(10);
    EXPECT_TRUE(manager.mutedByPlayer) << "holding the key toggles once";
}

TEST(AudioManager, ALevelEndFadesTheMusicToAFifthAndTheUnmuteEventsBringItBack) {
    test::GameAudioRig rig;
    engine::AudioSource& music = rig.Music();
    const float chain = rig.audio.mixer->GroupGain(music.outputAudioMixerGroup.group);
    halfway::GameContext::Of(rig.app.GetScene()).levelController.LevelComplete.Raise();
    rig.app.AdvanceSeconds(0.5f);
    // Halfway through the one-second fade the volume must lie strictly between its ends, which
    // rules out a jump.
    EXPECT_GT(music.volume, 0.2f);
    EXPECT_LT(music.volume, 1.0f);
    rig.app.AdvanceSeconds(0.5f);
    EXPECT_FLOAT_EQ(music.volume, 0.2f);
    EXPECT_NEAR(rig.MusicVoice().gain, 0.2f * chain, 1e-6f) << "what is heard follows the fade";

    for (auto* event : {&halfway::GameContext::Of(rig.app.GetScene()).audioManager.EndJingleCompleteUnmute,
                        &halfway::GameContext::Of(rig.app.GetScene()).audioManager.Unmute}) {
        // Set by hand so that each event is tested from the faded level; after the first pass the
        // volume is back at 1, and the second event would otherwise prove nothing.
        music.volume = 0.2f;
        event->Raise();
        rig.app.AdvanceSeconds(1.0f);
        EXPECT_FLOAT_EQ(music.volume, 1.0f);
    }
    EXPECT_EQ(rig.out.StartCount("music"), 1) << "fades never restart the tune";
}

TEST(AudioManager, WhileMutedNoFadeStartsAndOneAlreadyRunningFinishes) {
    test::GameAudioRig rig;
    engine::AudioSource& music = rig.Music();

    // Muted first: a level end and the unmute after it leave the volume be.
    rig.PressM();
    halfway::GameContext::Of(rig.app.GetScene()).levelController.LevelComplete.Raise();
    // Longer than the one-second fade, so a fade wrongly started while muted would show in the
    // volume.
    rig.app.AdvanceSeconds(1.5f);
    EXPECT_FLOAT_EQ(music.volume, 1.0f);
    rig.PressM();
    // Unmuting clears the flag only; the volume was never touched.
    EXPECT_FLOAT_EQ(music.volume, 1.0f);

    // Muted in the second after the hands meet: the fade runs on to 0.2 and
    // the music comes back only at the first unmute event after unmuting.
    halfway::GameContext::Of(rig.app.GetScene()).levelController.LevelComplete.Raise();
    rig.app.AdvanceSeconds(0.3f);
    rig.PressM();
    // With the 0.3 seconds before the mute this passes the fade's full second, so the volume has
    // reached its end.
    rig.app.AdvanceSeconds(1.0f);
    EXPECT_FLOAT_EQ(music.volume, 0.2f);
    halfway::GameContext::Of(rig.app.GetScene()).audioManager.Unmute.Raise();
    rig.app.AdvanceSeconds(1.0f);
    // An unmute event raised while the player has muted is dropped, not kept for later: the volume
    // is still 0.2 after the key unmutes, and the next event is what lifts it.
    EXPECT_FLOAT_EQ(music.volume, 0.2f);
    rig.PressM();
    EXPECT_FLOAT_EQ(music.volume, 0.2f);
    halfway::GameContext::Of(rig.app.GetScene()).audioManager.EndJingleCompleteUnmute.Raise();
    rig.app.AdvanceSeconds(1.0f);
    EXPECT_FLOAT_EQ(music.volume, 1.0f);
}

TEST(AudioManager, ADisabledManagerHearsNeitherEventsNorTheKey) {
    test::GameAudioRig rig;
    rig.Manager().SetEnabled(false);
    // Disabling must remove the manager's subscriptions, so the raise below reaches nobody.
    EXPECT_FALSE(halfway::GameContext::Of(rig.app.GetScene()).levelController.LevelComplete.HasListeners());
    EXPECT_FALSE(halfway::GameContext::Of(rig.app.GetScene()).audioManager.Unmute.HasListeners());
    EXPECT_FALSE(halfway::GameContext::Of(rig.app.GetScene()).audioManager.EndJingleCompleteUnmute.HasListeners());
    halfway::GameContext::Of(rig.app.GetScene()).levelController.LevelComplete.Raise();
    rig.PressM();
    rig.app.AdvanceSeconds(1.5f);
    EXPECT_FLOAT_EQ(rig.Music().volume, 1.0f);
    EXPECT_FALSE(rig.Manager().mutedByPlayer);
    // Enabling again must bring the key back, and the press made while disabled must not count:
    // one press from unmuted gives muted.
    rig.Manager().SetEnabled(true);
    rig.PressM();
    EXPECT_TRUE(rig.Manager().mutedByPlayer);
}
