/*
 * Plays sounds through SdlAudio by clip id and channel number, using SDL's dummy driver so that no
 * sound hardware is needed. The tests build a WAV in memory, load it for an id, play that id for a
 * channel, and then read SDL_mixer's own state to see what happened. Failures are expected as -1
 * with a log line instead of an exception, and QuietLog collects those lines for counting. Each
 * AudioDriver is declared before its SdlAudio, as the driver must be chosen before the device
 * opens.
 */
#include "engine/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/files.h"
#include "common/quiet_log.h"

using engine::SdlAudio;

namespace {

// Appends the lowest byte first, whatever the machine's own byte order: 48000 is 0xBB80, so four
// bytes come out as 80 BB 00 00.
void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A whole 16-bit mono WAV file of a quiet square wave.
std::vector<std::uint8_t> SquareWaveWav(int frames) {
    // Two bytes for each 16-bit mono frame.
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames) * 2;
    std::vector<std::uint8_t> wav;
    for (char c : std::string("RIFF")) wav.push_back(static_cast<std::uint8_t>(c));
    // The RIFF size leaves out its own first 8 bytes: the 44 header bytes less 8 give 36. For 100
    // frames the data is 200 bytes, this field 236 and the whole file 244.
    PutLittleEndian(wav, 36 + dataBytes, 4);
    for (char c : std::string("WAVEfmt ")) wav.push_back(static_cast<std::uint8_t>(c));
    PutLittleEndian(wav, 16, 4);         // format chunk size
    PutLittleEndian(wav, 1, 2);          // PCM
    PutLittleEndian(wav, 1, 2);          // mono
    PutLittleEndian(wav, 48000, 4);      // frames per second
    PutLittleEndian(wav, 48000 * 2, 4);  // bytes per second
    PutLittleEndian(wav, 2, 2);          // bytes per frame
    PutLittleEndian(wav, 16, 2);         // bits per sample
    for (char c : std::string("data")) wav.push_back(static_cast<std::uint8_t>(c));
    PutLittleEndian(wav, dataBytes, 4);
    // As signed 16-bit values these are 2048 and -2048. The sign changes every 50 frames, so at
    // 48000 frames a second the tone is 480 Hz.
    for (int i = 0; i < frames; ++i) PutLittleEndian(wav, (i / 50) % 2 ? 0x0800u : 0xf800u, 2);
    return wav;
}

// Picks the audio driver for one test whatever the environment says, and
// puts things back afterwards.
class AudioDriver {
public:
    explicit AudioDriver(const char* name) { SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, name, SDL_HINT_OVERRIDE); }
    ~AudioDriver() { SDL_ResetHint(SDL_HINT_AUDIODRIVER); }
};

}  // namespace

TEST(SdlAudio, PlaysStopsAndSetsVolumeOnTheNullDevice) {
    test::QuietLog quiet;
    AudioDriver driver("dummy");
    SdlAudio audio;
    ASSERT_TRUE(audio.Available()) << SDL_GetError();
    // An argument of -1 only asks for the number of channels and allocates none.
    EXPECT_EQ(Mix_AllocateChannels(-1), SdlAudio::kChannels);

    const int clip = audio.LoadClipFromMemory(SquareWaveWav(48000));
    ASSERT_GE(clip, 0);
    const int channel = audio.Play(clip, 0.5f, true);
    ASSERT_GE(channel, 0);
    EXPECT_TRUE(audio.IsPlaying(channel));
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2);

    audio.SetChannelVolume(channel, 2.0f);
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME) << "volumes are clamped to 0..1";
    audio.SetChannelVolume(channel, 0.25f);
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 4);

    const int second = audio.Play(clip, 1.0f, false);
    EXPECT_NE(second, channel);
    audio.Stop(channel);
    EXPECT_FALSE(audio.IsPlaying(channel));
    EXPECT_TRUE(audio.IsPlaying(second));
    EXPECT_TRUE(quiet.Texts().empty());
}

TEST(SdlAudio, ChannelsOutsideTheRangeNeverMeanAllChannels) {
    AudioDriver driver("dummy");
    SdlAudio audio;
    ASSERT_TRUE(audio.Available());
    const int clip = audio.LoadClipFromMemory(SquareWaveWav(48000));
    const int channel = audio.Play(clip, 0.5f, true);
    ASSERT_GE(channel, 0);
    // SDL_mixer reads channel -1 as "all channels", so a bad number passed straight on could stop
    // or mute everything. kChannels is the first number past the end. The sound started above must
    // come through still playing at half volume.
    for (int bad : {-1, SdlAudio::kChannels, 1000}) {
        audio.Stop(bad);
        audio.SetChannelVolume(bad, 0.0f);
        EXPECT_FALSE(audio.IsPlaying(bad)) << bad;
    }
    EXPECT_TRUE(audio.IsPlaying(channel));
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2);
    EXPECT_EQ(audio.Play(-1, 1.0f, false), -1);
    // The id just after the only loaded clip, so the first one that is not valid.
    EXPECT_EQ(audio.Play(clip + 1, 1.0f, false), -1);
}

TEST(SdlAudio, WhenEveryChannelIsBusyPlayGivesMinusOne) {
    AudioDriver driver("dummy");
    SdlAudio audio;
    ASSERT_TRUE(audio.Available());
    const int clip = audio.LoadClipFromMemory(SquareWaveWav(4800));
    // Looping keeps the channels taken: at 4800 frames the clip lasts a tenth of a second, and
    // played once it might free a channel before the loop is done.
    for (int i = 0; i < SdlAudio::kChannels; ++i) ASSERT_GE(audio.Play(clip, 1.0f, true), 0) << i;
    EXPECT_EQ(audio.Play(clip, 1.0f, true), -1);
}

TEST(SdlAudio, BadSoundsAreLoggedOnceAndGiveMinusOne) {
    test::QuietLog quiet;
    AudioDriver driver("dummy");
    SdlAudio audio;
    ASSERT_TRUE(audio.Available());
    EXPECT_EQ(audio.LoadClip("no/such/click.wav"), -1);
    // The same path again fails again but adds no second line.
    EXPECT_EQ(audio.LoadClip("no/such/click.wav"), -1);
    ASSERT_EQ(quiet.Texts().size(), 1u);
    EXPECT_NE(quiet.Texts()[0].find("no/such/click.wav"), std::string::npos) << quiet.Texts()[0];

    // This file exists but cannot be decoded, a different failure from a missing path, and it gets
    // its own line.
    const auto notSound = std::filesystem::temp_directory_path() / "halfway_not_a_sound.wav";
    test::Spit(notSound, "plain text, not a sound");
    EXPECT_EQ(audio.LoadClip(notSound), -1);
    std::filesystem::remove(notSound);
    EXPECT_EQ(quiet.Texts().size(), 2u);

    // Sounds from memory have no path to be remembered by, so each of these two adds a line: 2 + 2
    // = 4.
    EXPECT_EQ(audio.LoadClipFromMemory({}), -1);
    EXPECT_EQ(audio.LoadClipFromMemory({'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v'}), -1);
    EXPECT_EQ(quiet.Texts().size(), 4u);
    // The first clip that loads gets id 0 even after five failed attempts.
    EXPECT_EQ(audio.LoadClipFromMemory(SquareWaveWav(100)), 0) << "failures take no clip ids";
}

TEST(SdlAudio, WithoutADeviceTheGameRunsSilentAfterOneLogLine) {
    test::QuietLog quiet;
    {
        // The inner scope ends the audio object and then the driver hint, so the checks after it
        // see what is left behind once both are gone.
        AudioDriver driver("nonexistent");
        SdlAudio audio;
        EXPECT_FALSE(audio.Available());
        EXPECT_EQ(audio.LoadClip("no/such/click.wav"), -1);
        EXPECT_EQ(audio.LoadClipFromMemory(SquareWaveWav(100)), -1);
        EXPECT_EQ(audio.Play(0, 1.0f, true), -1);
        audio.Stop(0);
        audio.SetChannelVolume(0, 1.0f);
        EXPECT_FALSE(audio.IsPlaying(0));
    }
    ASSERT_EQ(quiet.Texts().size(), 1u);
    // rfind from position 0 tests for a prefix. Only the text around the brackets is checked, as
    // the reason inside them comes from elsewhere.
    EXPECT_EQ(quiet.Texts()[0].rfind("No audio device (", 0), 0u) << quiet.Texts()[0];
    EXPECT_NE(quiet.Texts()[0].find("); the game runs silent."), std::string::npos) << quiet.Texts()[0];
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "nothing left half open";

    AudioDriver driver("dummy");
    SdlAudio again;
    EXPECT_TRUE(again.Available()) << "a failed start leaves nothing behind that blocks the next";
}
