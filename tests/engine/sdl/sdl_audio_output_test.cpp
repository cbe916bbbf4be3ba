// SdlAudio as the scene's AudioOutput: voices on channels, gains as channel
// volumes, clips uploaded once, and the backend handing it to its scene.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/quiet_log.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_output.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_backend.h"

using engine::SdlAudio;

namespace {

// Forces SDL's audio driver for one scope, with a priority that beats the environment. Declare it
// before the SdlAudio it is meant for: the hint is then set before the device opens and reset only
// after the device has closed.
class AudioDriver {
public:
    explicit AudioDriver(const char* name) { SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, name, SDL_HINT_OVERRIDE); }
    ~AudioDriver() { SDL_ResetHint(SDL_HINT_AUDIODRIVER); }
};

// A mono square wave that changes sign every 50 frames: frames 0 to 49 are -2000, 50 to 99 are
// 2000.
std::shared_ptr<const engine::AudioClip> Tone(const char* name, int frames) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) samples[static_cast<std::size_t>(i)] = (i / 50) % 2 ? 2000 : -2000;
    return std::make_shared<const engine::AudioClip>(name, 1, std::move(samples));
}

// The channel a voice is heard on: the only one playing.
int OnlyPlayingChannel() {
    // Gives -1 when nothing plays and -2 when several channels do, so a check for >= 0 fails in
    // both cases.
    int found = -1;
    for (int c = 0; c < SdlAudio::kChannels; ++c) {
        if (Mix_Playing(c)) {
            if (found >= 0) return -2;
            found = c;
        }
    }
    return found;
}

}  // namespace

TEST(SdlAudioOutput, VoicesPlayOnChannelsWithTheirGainAsVolumeAndUploadOnce) {
    test::QuietLog quiet;
    AudioDriver driver("dummy");
    SdlAudio audio;
    ASSERT_TRUE(audio.Available()) << SDL_GetError();
    engine::AudioOutput& out = audio;
    const auto clip = Tone("buzz", 48000);

    const int voice = out.StartVoice(clip, 0.5f, true);
    ASSERT_GE(voice, 0);
    // Has to be asked before the second voice starts, while there is just one channel to find.
    const int channel = OnlyPlayingChannel();
    ASSERT_GE(channel, 0);
    // A volume of -1 makes Mix_Volume report the current value without changing it.
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2);
    out.SetVoiceGain(voice, 0.25f);
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 4);
    out.SetVoiceGain(voice, 4.0f);
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME) << "gains past 1 are held at full volume";
    EXPECT_TRUE(out.IsVoicePlaying(voice));

    const int second = out.StartVoice(clip, 1.0f, false);
    EXPECT_NE(second, voice);
    EXPECT_EQ(audio.UploadedClipCount(), 1) << "a clip is uploaded once however often it plays";
    out.StartVoice(Tone("hum", 4800), 1.0f, false);
    EXPECT_EQ(audio.UploadedClipCount(), 2);

    out.StopVoice(voice);
    EXPECT_FALSE(out.IsVoicePlaying(voice));
    EXPECT_TRUE(out.IsVoicePlaying(second));
    EXPECT_EQ(out.StartVoice(nullptr, 1.0f, false), -1);
    // The streamed text is evaluated only when the check fails, and then there is a first line to
    // read.
    EXPECT_TRUE(quiet.Texts().empty()) << quiet.Texts().front();
}

// The music takes a while to make: its voice is playing as far as the scene
// can tell at once, and is heard from the first Pump after it is made.
TEST(SdlAudioOutput, ALongClipStillRenderingStartsOnThePumpAfterItIsDone) {
    AudioDriver driver("dummy");
    SdlAudio audio;
    ASSERT_TRUE(audio.Available()) << SDL_GetError();
    // Two channels need two samples a frame, hence twice the frame count.
    const auto recipe = [] { return std::vector<std::int16_t>(2 * SdlAudio::kBackgroundRenderFrames, 1000); };
    const auto music = std::make_shared<const engine::AudioClip>("music", 2, SdlAudio::kBackgroundRenderFrames, recipe);
    const auto stopped =
        std::make_shared<const engine::AudioClip>("gone", 2, SdlAudio::kBackgroundRenderFrames, recipe);

    const int voice = audio.StartVoice(music, 1.0f, true);
    const int early = audio.StartVoice(stopped, 1.0f, true);
    ASSERT_GE(voice, 0);
    ASSERT_GE(early, 0);
    EXPECT_NE(voice, early);
    EXPECT_TRUE(audio.IsVoicePlaying(voice));
    // Set before the first Pump, when the voice has no sound of its own yet, so the gain has to be
    // remembered and applied once playback begins.
    audio.SetVoiceGain(voice, 0.5f);
    audio.StopVoice(early);
    EXPECT_FALSE(audio.IsVoicePlaying(early));

    // Both renders must be finished before Pump, or the outcome would depend on timing. The
    // stopped clip is waited for too, so that its silence afterwards comes from StopVoice and not
    // from a render still under way.
    music->Samples();  // waits for the render
    stopped->Samples();
    audio.Pump();
    const int channel = OnlyPlayingChannel();
    ASSERT_GE(channel, 0) << "the music plays, the stopped voice does not";
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2) << "the gain set while it waited";
    EXPECT_TRUE(audio.IsVoicePlaying(voice));
    audio.StopVoice(voice);
    EXPECT_EQ(OnlyPlayingChannel(), -1);
}

TEST(SdlAudioOutput, AStaleVoiceNeverTouchesTheSoundNowOnItsChannel) {
    AudioDriver driver("dummy");
    SdlAudio audio;
    ASSERT_TRUE(audio.Available());
    const auto clip = Tone("buzz", 48000);
    const int old = audio.StartVoice(clip, 1.0f, true);
    audio.StopVoice(old);
    // Started only after the old voice has stopped, so a channel freed by the old one can be used
    // again. The calls made below with the old id would then show up as a stopped sound or a
    // volume of 0.
    const int now = audio.StartVoice(clip, 0.5f, true);
    const int channel = OnlyPlayingChannel();
    ASSERT_GE(channel, 0);

    audio.StopVoice(old);
    audio.SetVoiceGain(old, 0.0f);
    EXPECT_FALSE(audio.IsVoicePlaying(old));
    EXPECT_TRUE(audio.IsVoicePlaying(now));
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2);

    // The channel API playing over a voice's channel ends that voice too.
    audio.Stop(channel);
    // Clip 0 is the tone uploaded for the voices above. The next check makes sure it landed on the
    // same channel, without which the rest would prove nothing.
    const int raw = audio.Play(0, 1.0f, true);
    ASSERT_EQ(raw, channel);
    EXPECT_FALSE(audio.IsVoicePlaying(now));
    // If this id still reached the channel, the raw sound would drop to volume 0 instead of
    // staying at full.
    audio.SetVoiceGain(now, 0.0f);
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME);
}

TEST(SdlAudioOutput, WithoutADeviceVoicesAreSilentAndNothingBreaks) {
    test::QuietLog quiet;
    AudioDriver driver("nonexistent");
    SdlAudio audio;
    ASSERT_FALSE(audio.Available());
    const int voice = audio.StartVoice(Tone("buzz", 480), 1.0f, true);
    EXPECT_EQ(voice, -1);
    // The -1 from the failed start is passed on deliberately: callers need not check it before
    // setting a gain, stopping or asking.
    audio.SetVoiceGain(voice, 0.5f);
    audio.StopVoice(voice);
    EXPECT_FALSE(audio.IsVoicePlaying(voice));
    EXPECT_EQ(audio.UploadedClipCount(), 0);
    EXPECT_EQ(quiet.Texts().size(), 1u) << "only the line saying the game runs silent";
}

TEST(SdlAudioOutput, TheBackendHandsItsAudioToTheScene) {
    test::QuietLog quiet;
    // The dummy video driver lets the backend start on a machine without a display.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    AudioDriver driver("dummy");
    std::string error;
    engine::SdlOptions options;
    options.vsync = false;
    auto backend = engine::SdlBackend::Create(options, error);
    ASSERT_NE(backend, nullptr) << error;
    // Compares addresses, so the scene must hold the backend's very own audio object; the cast
    // gives both sides the same base type.
    EXPECT_EQ(&backend->GetScene().Audio(), static_cast<engine::AudioOutput*>(&backend->Audio()));
    // Closes the backend while both driver hints are still in force.
    backend.reset();
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}
