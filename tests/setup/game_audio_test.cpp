/*
 * Builds the game's audio into a scene and checks it from the wiring to the sound that comes out.
 * The first test inspects sources, clips, mixer groups and volume keys without running a frame;
 * the next steps one frame so that the default volumes reach the preferences and the mixer. The
 * third puts an SDL device that failed to open in place of the headless one, and the last plays a
 * small level and compares what was heard with what the level reported. Events raised on the
 * scene's GameContext are what set the effects playing, so audio and events must belong to the
 * same scene.
 */
#include "setup/game_audio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <set>

#include "audio/audio_manager.h"
#include "audio/game_sounds.h"
#include "audio/sfx_recipes.h"
#include "audio/sound_effects.h"
#include "audio/volume_managers.h"
#include "board/game_context.h"
#include "common/quiet_log.h"
#include "common/sim_level.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/headless/headless_backend.h"
#include "engine/sdl/sdl_audio.h"

using halfway::SFX;
namespace names = halfway::game_audio_names;

TEST(GameAudio, EveryEffectHasItsOwnSourceAndClipOnTheEffectsGroup) {
    engine::HeadlessBackend app;
    const halfway::GameAudio audio = halfway::BuildGameAudio(app.GetScene());
    const engine::AudioMixer& mixer = *audio.mixer;
    const int sfxGroup = mixer.FindGroup("SFX");
    const int musicGroup = mixer.FindGroup("Music");
    ASSERT_GT(sfxGroup, 0);
    ASSERT_GT(musicGroup, 0);

    std::set<const engine::AudioSource*> sources;
    for (int i = 0; i < halfway::kSfxCount; ++i) {
        const auto value = static_cast<SFX>(i);
        const engine::AudioSource* source = audio.soundEffects->SourceFor(value)->Get();
        ASSERT_NE(source, nullptr) << i;
        EXPECT_EQ(source->clip, halfway::GameSounds::Shared().Sfx(value));
        EXPECT_EQ(source->clip->Name(), halfway::SfxClipName(value));
        EXPECT_EQ(source->outputAudioMixerGroup.group, sfxGroup) << source->clip->Name();
        EXPECT_FALSE(source->loop);
        EXPECT_FALSE(source->playOnAwake);
        EXPECT_GT(source->volume, 0.0f);
        sources.insert(source);
    }
    // A source shared by two effects would be inserted once, leaving the set smaller than
    // kSfxCount.
    EXPECT_EQ(sources.size(), static_cast<std::size_t>(halfway::kSfxCount));

    const halfway::AudioManager& manager = *audio.audioManager;
    ASSERT_EQ(manager.sfx.size(), sources.size());
    for (const auto& s : manager.sfx) EXPECT_TRUE(sources.count(s.Get())) << "the mute reaches every effect";
    const engine::AudioSource& music = *manager.musicSource;
    EXPECT_EQ(music.clip, halfway::GameSounds::Shared().music);
    EXPECT_TRUE(music.loop);
    EXPECT_TRUE(music.playOnAwake);
    EXPECT_EQ(manager.musicMixer, audio.mixer);
    // The music goes out through the Music group, somewhere below it.
    int g = music.outputAudioMixerGroup.group;
    while (g > 0 && g != musicGroup) g = mixer.GroupParent(g);
    // The walk stops at Music or runs out at 0 or below, so a source routed elsewhere fails here.
    EXPECT_EQ(g, musicGroup);

    EXPECT_EQ(audio.globalVolume->exposedValueString, names::kMasterVolume);
    EXPECT_EQ(audio.musicVolume->exposedValueString, names::kMusicVolume);
    EXPECT_EQ(audio.effectsVolume->exposedValueString, names::kEffectsVolume);
    // The literal names are pinned because the same strings key the stored preferences; a renamed
    // key would no longer find a volume saved earlier.
    EXPECT_EQ(std::string(names::kEffectsVolume), "sfx_vol");
    EXPECT_EQ(std::string(names::kMasterVolume), "_Vol");
}

TEST(GameAudio, TheFirstFrameStoresTheDefaultVolumesAndTheMixerHearsThem) {
    engine::HeadlessBackend app;
    const halfway::GameAudio audio = halfway::BuildGameAudio(app.GetScene());
    app.Step();
    for (const char* key : {names::kMasterVolume, names::kMusicVolume, names::kEffectsVolume}) {
        const float want = std::string(key) == "sfx_vol" ? 0.7f : 0.8f;
        EXPECT_FLOAT_EQ(app.Prefs().GetFloat(key), want) << key;
        float db = 0.0f;
        ASSERT_TRUE(audio.mixer->GetFloat(key, db)) << key;
        // A linear volume becomes decibels: 0.8 gives about -1.94 dB and 0.7 about -3.10 dB.
        EXPECT_NEAR(db, 20.0f * std::log10(want), 1e-4f) << key;
    }
    // An effect is heard at its source volume through SFX and Master.
    halfway::GameContext::Of(app.GetScene()).soundEffects.PlaySFX.Raise(SFX::undo);
    const auto* undo = app.Audio().Last("undo");
    ASSERT_NE(undo, nullptr);
    // Effects at 0.7 under a master at 0.8 leave 0.56 of the source's own volume.
    EXPECT_NEAR(undo->startGain, audio.soundEffects->undoSource->volume * 0.7f * 0.8f, 1e-5f);
}

TEST(GameAudio, WithoutAnAudioDeviceTheGameRunsSilentAndWhole) {
    test::QuietLog quiet;
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "nonexistent", SDL_HINT_OVERRIDE);
    {
        // Declared before the backend, and so destroyed after it, because the scene is given a
        // pointer to this device.
        engine::SdlAudio device;
        // The override is needed only while the device is constructed; resetting it at once keeps
        // it from reaching audio opened later.
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        ASSERT_FALSE(device.Available());
        engine::HeadlessBackend app;
        app.GetScene().SetAudio(&device);
        const halfway::GameAudio audio = halfway::BuildGameAudio(app.GetScene());
        app.Step();
        for (int i = 0; i < halfway::kSfxCount; ++i)
            halfway::GameContext::Of(app.GetScene()).soundEffects.PlaySFX.Raise(static_cast<SFX>(i));
        audio.audioManager->OnMuteToggle();
        halfway::GameContext::Of(app.GetScene()).levelController.LevelComplete.Raise();
        app.AdvanceSeconds(2.0f);
        EXPECT_FALSE(audio.audioManager->musicSource->IsPlaying());
        EXPECT_EQ(device.UploadedClipCount(), 0) << "nothing is even made for a device that is not there";
    }
    ASSERT_EQ(quiet.Texts().size(), 1u);
    EXPECT_NE(quiet.Texts()[0].find("the game runs silent"), std::string::npos) << quiet.Texts()[0];
}

TEST(GameAudio, PlayingALevelIsHeardSoundBySoundAndTheMeetingLowersTheMusic) {
    constexpr const char* kFacing =
        "name: facing\nleft: right 3\nright: left 3\nmap:\n"
        "#######\n"
        "#.....#\n"
        "#L...R#\n"
        "#.....#\n"
        "#######\n";
    test::SimLevel level(kFacing);
    ASSERT_TRUE(level);
    const halfway::GameAudio audio = halfway::BuildGameAudio(level.App().GetScene());
    level.Run("left left\nleft right\nright left\nframes 90");
    // Three moves give four sounds: the first pushes into the wall and is refused, and the last
    // brings the meeting, whose clap is listed ahead of that move's own handMove.
    ASSERT_EQ(level.Sfx(), (std::vector<std::string>{"handNotMove", "handMove", "endingClap", "handMove"}));
    std::vector<std::string> heard;
    for (const auto& v : level.App().Audio().Voices()) {
        // The music shares the voice list with the effects but is absent from Sfx(), so it is left
        // out before comparing.
        if (v.clip != "music") heard.push_back(v.clip);
    }
    EXPECT_EQ(heard, level.Sfx()) << "every sound of play is heard, in order";
    EXPECT_FLOAT_EQ(audio.audioManager->musicSource->volume, 0.2f);
}
