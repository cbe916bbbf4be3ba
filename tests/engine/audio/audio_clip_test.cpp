/*
 * Checks audio clips made in two ways: from samples given at once, and from a recipe that is run
 * only when the samples are wanted. Name, frame count and length come from the constructor's
 * arguments, while the first call to Samples runs the recipe, fits the result to the promised
 * length and keeps it. A render started early in the background has to end in the same samples,
 * without a second run. The last test turns a clip into WAV bytes and reads the header fields and
 * samples back by offset.
 */
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

#include "engine/audio/wav_encoding.h"

using engine::AudioClip;

TEST(AudioClip, KnowsItsFramesAndLengthForMonoAndStereo) {
    const AudioClip mono("tick", 1, std::vector<std::int16_t>(24000, 5));
    EXPECT_EQ(mono.Frames(), 24000u);
    // Clips play at 48000 frames a second, so 24000 frames last half a second.
    EXPECT_DOUBLE_EQ(mono.Length(), 0.5);
    const AudioClip stereo("pad", 2, std::vector<std::int16_t>(48001, 5));
    EXPECT_EQ(stereo.Frames(), 24000u) << "a half frame is dropped";
    EXPECT_EQ(stereo.Samples().size(), 48000u);
    EXPECT_NE(mono.Id(), stereo.Id());
}

TEST(AudioClip, ARecipeRendersOnceOnFirstUseToExactlyItsLength) {
    int renders = 0;
    // 100 stereo frames need 200 samples; the recipe gives 150, so indexes 150 to 199 must be
    // filled in.
    const AudioClip clip("tune", 2, 100, [&] {
        ++renders;
        return std::vector<std::int16_t>(150, 7);  // 75 frames: short of 100
    });
    EXPECT_EQ(clip.Frames(), 100u);
    EXPECT_NEAR(clip.Length(), 100.0 / 48000.0, 1e-12);
    EXPECT_FALSE(clip.Rendered());
    EXPECT_EQ(renders, 0) << "name and length need no samples";

    ASSERT_EQ(clip.Samples().size(), 200u);
    EXPECT_EQ(clip.Samples()[149], 7);
    EXPECT_EQ(clip.Samples()[150], 0) << "padded with silence";
    EXPECT_TRUE(clip.Rendered());
    clip.Samples();
    EXPECT_EQ(renders, 1);

    const AudioClip longer("long", 1, 10, [] { return std::vector<std::int16_t>(50, 1); });
    EXPECT_EQ(longer.Samples().size(), 10u) << "cut to the length it promised";
}

TEST(AudioClip, ABackgroundRenderGivesTheSameSamplesOnce) {
    // Each clip counts its own renders; the counter is atomic because a background render may run
    // on another thread. The 300 samples fall short of the 400 that 200 stereo frames need, so
    // padding is compared too.
    const auto recipe = [](std::atomic<int>& renders) {
        return [&renders] {
            ++renders;
            std::vector<std::int16_t> samples(300);
            for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(i * 7 % 1000);
            return samples;
        };
    };
    std::atomic<int> inlineRenders = 0;
    std::atomic<int> backgroundRenders = 0;
    const AudioClip here("here", 2, 200, recipe(inlineRenders));
    const AudioClip there("there", 2, 200, recipe(backgroundRenders));
    there.RenderInBackground();
    // The second request must not start another render; the count of 1 below proves it.
    there.RenderInBackground();
    // Holds however fast the background work is only because a clip counts as rendered once
    // Samples has taken the result.
    EXPECT_FALSE(there.Rendered());
    EXPECT_EQ(there.Samples(), here.Samples()) << "cut and padded the same way";
    EXPECT_TRUE(there.Rendered());
    EXPECT_TRUE(there.SamplesReady());
    EXPECT_EQ(backgroundRenders, 1);

    there.RenderInBackground();  // rendered already: nothing to start
    EXPECT_EQ(backgroundRenders, 1);
}

TEST(AudioClip, EncodesAsAWholeWavFile) {
    const AudioClip clip("pair", 2, {1, -2, 300, -400});
    const std::vector<std::uint8_t> wav = engine::EncodeWav(clip);
    ASSERT_EQ(wav.size(), 44u + 8u);
    EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
    // Reads little-endian values. The bytes are widened to int, so -2 first reads as 65534 and
    // needs the cast to 16 bits further down.
    auto u16 = [&](std::size_t at) { return wav[at] | (wav[at + 1] << 8); };
    auto u32 = [&](std::size_t at) { return u16(at) | (u16(at + 2) << 16); };
    // The RIFF size leaves out the first 8 bytes of the file: 52 - 8 = 44.
    EXPECT_EQ(u32(4), 36u + 8u);
    EXPECT_EQ(u16(22), 2) << "channels";
    EXPECT_EQ(u32(24), 48000) << "frame rate";
    EXPECT_EQ(u32(28), 48000 * 4) << "bytes per second";
    EXPECT_EQ(u16(32), 4) << "bytes per frame";
    EXPECT_EQ(u16(34), 16) << "bits";
    EXPECT_EQ(std::memcmp(wav.data() + 36, "data", 4), 0);
    EXPECT_EQ(u32(40), 8);
    // Samples start at byte 44 and take two bytes each, so byte 46 is the second and byte 50 the
    // fourth.
    EXPECT_EQ(static_cast<std::int16_t>(u16(46)), -2);
    EXPECT_EQ(static_cast<std::int16_t>(u16(50)), -400);
}
