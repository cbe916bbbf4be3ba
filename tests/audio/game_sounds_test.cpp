/*
 * Checks the synthesized clips themselves, with no scene or audio device: their names, lengths,
 * loudness, edges and the seam of the music loop. Most tests read the one shared set, while those
 * about rendering and repeatability synthesize a fresh one. A clip knows its length from the start
 * but makes its samples later, so a test that needs an unrendered clip cannot use the shared set,
 * where another test may have read the samples already.
 */
#include "audio/game_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "audio/music_loop.h"
#include "audio/sfx_recipes.h"
#include "engine/audio/audio_clip.h"

namespace {

using halfway::GameSounds;
using halfway::SFX;

// Full scale of 16-bit PCM, and the -3 dBFS the clips are normalised to.
constexpr double kFullScale = 32767.0;
// Decibels of amplitude divide by 20: at -3 dBFS the peak is 32767 * 10^(-0.15), about 23197.
const double kTargetPeak = kFullScale * std::pow(10.0, GameSounds::kPeakDbfs / 20.0);

int PeakOf(const engine::AudioClip& clip) {
    int peak = 0;
    // Widened to int because the magnitude of -32768 does not fit in 16 bits. A clip with no
    // samples gives 0.
    for (std::int16_t s : clip.Samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// One channel's samples of an interleaved clip.
std::vector<int> Channel(const engine::AudioClip& clip, int channel) {
    std::vector<int> out;
    // Samples of the channels alternate, so channel 1 of a stereo clip is at 1, 3, 5 and so on.
    for (std::size_t i = static_cast<std::size_t>(channel); i < clip.Samples().size();
         i += static_cast<std::size_t>(clip.Channels())) {
        out.push_back(clip.Samples()[i]);
    }
    return out;
}

const GameSounds& Sounds() { return GameSounds::Shared(); }

}  // namespace

TEST(GameSounds, EveryEffectIsItsOwnShortMonoClipNamedAfterItsValue) {
    std::set<std::string> names;
    std::set<std::vector<std::int16_t>> bodies;
    for (int i = 0; i < halfway::kSfxCount; ++i) {
        const auto value = static_cast<SFX>(i);
        const auto& clip = Sounds().Sfx(value);
        // Stops the test before the null clip would be dereferenced.
        ASSERT_NE(clip, nullptr) << i;
        EXPECT_EQ(clip->Name(), halfway::SfxClipName(value));
        EXPECT_EQ(clip->Channels(), 1) << clip->Name();
        EXPECT_GE(clip->Length(), 0.05) << clip->Name();
        EXPECT_LE(clip->Length(), 3.0) << clip->Name() << " is an effect, not a tune";
        EXPECT_EQ(Sounds().Named(clip->Name()), clip) << "found by its name";
        names.insert(clip->Name());
        // A set keeps equal sample lists once, so its final size equals the number of effects only
        // if no two are identical.
        bodies.insert(clip->Samples());
    }
    EXPECT_EQ(Sounds().Named("music"), Sounds().music);
    // The lookup is case-sensitive, and an unknown name gives null.
    EXPECT_EQ(Sounds().Named("Music"), nullptr);
    EXPECT_EQ(names.size(), static_cast<std::size_t>(halfway::kSfxCount));
    EXPECT_EQ(bodies.size(), static_cast<std::size_t>(halfway::kSfxCount)) << "no two effects sound the same";
    EXPECT_EQ(Sounds().Sfx(SFX::handMove)->Name(), "handMove");
    EXPECT_EQ(Sounds().Sfx(SFX::buttomPress)->Name(), "buttomPress");
}

TEST(GameSounds, ClipsKnowTheirLengthBeforeTheyAreRendered) {
    const GameSounds fresh = GameSounds::Synthesize();
    for (int i = 0; i < halfway::kSfxCount; ++i) {
        const auto value = static_cast<SFX>(i);
        const auto& clip = fresh.Sfx(value);
        EXPECT_FALSE(clip->Rendered()) << clip->Name();
        EXPECT_NEAR(clip->Length(), halfway::SfxSeconds(value), 1e-4) << clip->Name();
        // The clip's length holds all of the recipe, with little silence after it.
        const std::size_t raw = halfway::SynthesizeSfx(value).size();
        // Also guards the subtraction below: the sizes are unsigned, so a recipe longer than its
        // clip would wrap round to a huge number.
        EXPECT_LE(raw, clip->Frames()) << clip->Name() << " is cut short";
        // At most 20 milliseconds of padding after the recipe.
        EXPECT_LT(clip->Frames() - raw, static_cast<std::size_t>(0.02 * engine::AudioClip::kSampleRate))
            << clip->Name();
        // Samples and frames are equal in number only because effects are mono; a stereo clip has
        // two samples to a frame.
        EXPECT_EQ(clip->Samples().size(), clip->Frames()) << clip->Name();
        EXPECT_TRUE(clip->Rendered());
    }
    EXPECT_FALSE(fresh.music->Rendered());
    EXPECT_DOUBLE_EQ(fresh.music->Length(), halfway::kMusicLoopSeconds);
}

TEST(GameSounds, TheMusicPeaksAtMinusThreeDecibelsAndNoEffectPassesItsCeiling) {
    const double ceiling = kFullScale * std::pow(10.0, GameSounds::kEffectCeilingDbfs / 20.0);
    for (const auto& clip : Sounds().sfx) {
        // Two steps of slack above the ceiling, for rounding.
        EXPECT_LE(PeakOf(*clip), ceiling + 2.0) << clip->Name();
        // A quarter of the ceiling is about 12 dB below it.
        EXPECT_GT(PeakOf(*clip), ceiling / 4.0) << clip->Name() << " is not silent";
    }
    EXPECT_NEAR(PeakOf(*Sounds().music), kTargetPeak, 40.0);
}

TEST(GameSounds, EffectsStartAndEndInSilenceSoNoneClicks) {
    for (const auto& clip : Sounds().sfx) {
        const auto& s = clip->Samples();
        // A clip that starts or stops away from zero makes a jump in the output, heard as a click.
        // The end may be a little looser: 200 of 32767 is about 0.6 percent of full scale.
        EXPECT_LE(std::abs(s.front()), 1) << clip->Name();
        EXPECT_LE(std::abs(s.back()), 200) << clip->Name();
    }
}

TEST(GameSounds, TheMusicIsAStereoLoopWhoseSeamIsNoLouderThanItsOwnSteps) {
    const engine::AudioClip& music = *Sounds().music;
    EXPECT_EQ(music.Name(), "music");
    EXPECT_EQ(music.Channels(), 2);
    EXPECT_GE(music.Length(), 16.0);
    EXPECT_LE(music.Length(), 30.0);
    constexpr int kAround = 512;
    for (int c = 0; c < 2; ++c) {
        const std::vector<int> s = Channel(music, c);
        // The largest step between neighbours on either side of the seam.
        int localStep = 0;
        // Covers 511 steps at each end of the channel. With i = 1 the tail compares the last
        // sample with the one before it, and larger i moves back from there.
        for (int i = 1; i < kAround; ++i) {
            localStep =
                std::max(localStep, std::abs(s[static_cast<std::size_t>(i)] - s[static_cast<std::size_t>(i - 1)]));
            const std::size_t j = s.size() - static_cast<std::size_t>(i);
            localStep = std::max(localStep, std::abs(s[j] - s[j - 1]));
        }
        // The step that playback takes on wrapping from the last sample to the first. It passes as
        // inaudible if the tune makes steps as large close by.
        const int seam = std::abs(s.front() - s.back());
        EXPECT_LE(seam, localStep) << "channel " << c << ": the loop jumps where it wraps";
        // Without this a silent stretch would pass, as a seam of 0 is no larger than a step of 0.
        EXPECT_GT(localStep, 0) << "channel " << c << " is silent at the seam";
    }
}

TEST(GameSounds, MakingThemAgainGivesTheSameSamples) {
    // Generating everything is what start-up pays; doing it here also shows it
    // needs no device, file or random state.
    const GameSounds again = GameSounds::Synthesize();
    for (int i = 0; i < halfway::kSfxCount; ++i) {
        // Compares the sample values, as the two sets hold separate clips.
        EXPECT_EQ(again.sfx[static_cast<std::size_t>(i)]->Samples(),
                  Sounds().sfx[static_cast<std::size_t>(i)]->Samples())
            << again.sfx[static_cast<std::size_t>(i)]->Name();
    }
    EXPECT_EQ(again.music->Samples(), Sounds().music->Samples());
    // Compares addresses, so both calls must return the very same object.
    EXPECT_EQ(&GameSounds::Shared(), &Sounds()) << "made once per process";
}
