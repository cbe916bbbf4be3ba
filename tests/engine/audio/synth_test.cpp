/*
 * Checks the sound-building blocks by measuring what they produce: oscillators, filters,
 * envelopes, noise, mixing and conversion to 16-bit samples. Most tests fill a signal sample by
 * sample at 48000 samples a second and judge it by its peak, its root mean square or its zero
 * crossings. Oscillators, filters, noise and the running envelope carry state from one sample to
 * the next, so a fresh one is made for each measurement.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/synth/envelope.h"
#include "engine/audio/synth/filter.h"
#include "engine/audio/synth/noise.h"
#include "engine/audio/synth/oscillator.h"
#include "engine/audio/synth/signal.h"

namespace synth = engine::synth;

namespace {

// One second of a waveform at `hz`.
synth::Signal Tone(synth::Waveform waveform, float hz) {
    synth::Oscillator osc(waveform);
    synth::Signal s(48000);
    for (float& x : s) x = osc.Next(hz);
    return s;
}

// Counts steps from below zero to zero or above, one per cycle, so over a one-second signal the
// count is the frequency. A tone that starts at zero has no such step at its first sample, hence
// the tolerance of 1 in the caller.
int UpwardZeroCrossings(const synth::Signal& s) {
    int n = 0;
    for (std::size_t i = 1; i < s.size(); ++i) n += s[i - 1] < 0.0f && s[i] >= 0.0f;
    return n;
}

// Samples before `from` are left out, which lets a filter settle first; `from` must be less than
// the size, or the division is by zero.
float Rms(const synth::Signal& s, std::size_t from = 0) {
    double sum = 0.0;
    for (std::size_t i = from; i < s.size(); ++i) sum += static_cast<double>(s[i]) * s[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size() - from)));
}

}  // namespace

TEST(Synth, OscillatorsRunAtTheirFrequencyWithinFullScale) {
    for (synth::Waveform w :
         {synth::Waveform::Sine, synth::Waveform::Triangle, synth::Waveform::Saw, synth::Waveform::Square}) {
        const synth::Signal s = Tone(w, 440.0f);
        EXPECT_NEAR(UpwardZeroCrossings(s), 440, 1) << static_cast<int>(w);
        EXPECT_LE(synth::Peak(s), 1.2f) << static_cast<int>(w);
        EXPECT_GT(synth::Peak(s), 0.9f) << static_cast<int>(w);
    }
    EXPECT_NEAR(Rms(Tone(synth::Waveform::Sine, 1000.0f)), std::sqrt(0.5f), 1e-3f);
    // Notes follow MIDI numbering, where 69 is A at 440 Hz and 12 semitones double the frequency.
    EXPECT_NEAR(synth::NoteFrequency(69), 440.0f, 1e-3f);
    EXPECT_NEAR(synth::NoteFrequency(81), 880.0f, 1e-2f);
}

TEST(Synth, FiltersPassTheirBandAndCutTheRest) {
    struct Case {
        synth::Biquad::Kind kind;
        float cutoff;
        float hz;
        bool passes;
    };
    using K = synth::Biquad::Kind;
    for (const Case c : {Case{K::LowPass, 500, 100, true}, Case{K::LowPass, 500, 5000, false},
                         Case{K::HighPass, 2000, 8000, true}, Case{K::HighPass, 2000, 200, false},
                         Case{K::BandPass, 1000, 1000, true}, Case{K::BandPass, 1000, 8000, false}}) {
        synth::Biquad f(c.kind, c.cutoff, 2.0f);
        synth::Signal s = Tone(synth::Waveform::Sine, c.hz);
        for (float& x : s) x = f.Process(x);
        // The first 4800 samples, 0.1 s, are skipped as the filter settles. Dividing by the level
        // of a full-scale sine, sqrt(0.5), turns the rest into the filter's gain at that
        // frequency.
        const float level = Rms(s, 4800) / std::sqrt(0.5f);
        if (c.passes)
            EXPECT_GT(level, 0.7f) << c.cutoff << " / " << c.hz;
        else
            EXPECT_LT(level, 0.1f) << c.cutoff << " / " << c.hz;
    }
    synth::OnePoleLowPass soft(200.0f);
    synth::Signal s = Tone(synth::Waveform::Sine, 8000.0f);
    for (float& x : s) x = soft.Process(x);
    EXPECT_LT(Rms(s, 4800), 0.05f);
}

TEST(Synth, EnvelopesRiseDecayAndRelease) {
    EXPECT_EQ(synth::Strike(-0.1f, 0.01f, 0.1f), 0.0f);
    // Half way up a 0.01 s linear attack gives 0.5. At 0.11 s the decay has run for 0.1 s, one
    // time constant, which leaves e^-1.
    EXPECT_FLOAT_EQ(synth::Strike(0.005f, 0.01f, 0.1f), 0.5f);
    EXPECT_NEAR(synth::Strike(0.11f, 0.01f, 0.1f), std::exp(-1.0f), 1e-5f);
    // The running form follows the formula.
    synth::StrikeEnvelope env(0.01f, 0.1f);
    float worst = 0.0f;
    for (std::size_t i = 0; i < 48000; ++i) {
        worst = std::max(worst, std::fabs(env.Next() - synth::Strike(synth::SecondsAt(i), 0.01f, 0.1f)));
    }
    EXPECT_LT(worst, 1e-3f);
    // After one second about 9.9 time constants have passed and e^-9.9 is still 5e-5, which does
    // not count as faded.
    EXPECT_FALSE(env.Faded());
    for (int i = 0; i < 48000; ++i) env.Next();
    EXPECT_TRUE(env.Faded()) << "two seconds is twenty time constants";

    // The fields are attack, decay, sustain level and release, and the second argument of At is
    // how long the note is held. At 0.15 s it is half way from 1 to 0.5, so 0.75; at 1.1 s half
    // the release is gone, so 0.25.
    const synth::Adsr adsr{0.1f, 0.1f, 0.5f, 0.2f};
    EXPECT_FLOAT_EQ(adsr.At(0.05f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(adsr.At(0.15f, 1.0f), 0.75f);
    EXPECT_FLOAT_EQ(adsr.At(0.5f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(adsr.At(1.1f, 1.0f), 0.25f);
    EXPECT_EQ(adsr.At(1.2f, 1.0f), 0.0f);
    // The attack had reached 0.5 at release, and 0.01 s of a 0.2 s release takes off a twentieth:
    // 0.5 · 0.95 = 0.475.
    EXPECT_FLOAT_EQ(adsr.At(0.06f, 0.05f), 0.475f) << "released mid-attack, from where it had got to";
    EXPECT_EQ(synth::Swell(0.0f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(synth::Swell(0.5f, 1.0f), 1.0f);
}

TEST(Synth, NoiseIsRepeatableWithinRangeAndRoughlyCentred) {
    synth::Noise a(7), b(7), c(8);
    double sum = 0.0;
    bool differs = false;
    for (int i = 0; i < 10000; ++i) {
        const float x = a.Next();
        EXPECT_EQ(x, b.Next());
        differs |= x != c.Next();
        ASSERT_GE(x, -1.0f);
        ASSERT_LT(x, 1.0f);
        sum += x;
    }
    EXPECT_TRUE(differs);
    // For values spread evenly over the range, the mean of 10000 has a standard deviation near
    // 0.006, so 0.03 is a wide margin. The fixed seed also keeps the outcome the same from run to
    // run.
    EXPECT_NEAR(sum / 10000.0, 0.0, 0.03);
}

TEST(Synth, MixingWrapsRoundTheLoopAndNormalisingSetsThePeak) {
    synth::Signal loop(10, 0.0f);
    synth::MixWrapped(loop, synth::Signal(25, 1.0f), 7, 0.5f);
    // Samples 7..31 land on 7,8,9, then 0..9 twice, then 0,1.
    const synth::Signal want{1.5f, 1.5f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.5f, 1.5f, 1.5f};
    EXPECT_EQ(loop, want);

    synth::Signal grows;
    // An empty target grows to offset plus length, 2 + 3 = 5, with zeros in the gap.
    synth::MixAt(grows, synth::Signal(3, 1.0f), 2);
    EXPECT_EQ(grows, (synth::Signal{0.0f, 0.0f, 1.0f, 1.0f, 1.0f}));

    synth::Signal left{0.1f, -0.4f}, right{0.2f, 0.0f};
    // The peak is 0.4 and the target 0.5, a scale of 1.25 for both channels, so 0.2 becomes 0.25
    // and their balance is kept.
    synth::NormalizePeak({&left, &right}, -6.0206f);
    EXPECT_NEAR(left[1], -0.5f, 1e-5f) << "the loudest of both channels sets the scale";
    EXPECT_NEAR(right[0], 0.25f, 1e-5f);
    synth::Signal silent(4, 0.0f);
    // No scale can lift a peak of zero to a target, so silence must come back unchanged and not as
    // NaN.
    synth::NormalizePeak({&silent}, -3.0f);
    EXPECT_EQ(silent, synth::Signal(4, 0.0f));

    synth::Signal edges(480, 1.0f);
    // 0.001 s is 48 samples at either end, so sample 240 lies well outside both fades.
    synth::FadeEdges(edges, 0.001f);
    EXPECT_EQ(edges.front(), 0.0f);
    EXPECT_EQ(edges.back(), 0.0f);
    EXPECT_EQ(edges[240], 1.0f);
}

TEST(Synth, PcmConversionRoundsClampsAndInterleaves) {
    // 0.5 · 32767 = 16383.5 rounds to 16384. Negative full scale is -32767, not -32768, so both
    // signs scale alike.
    EXPECT_EQ(synth::ToPcm({0.0f, 0.5f, -1.0f, 2.0f, -3.0f}),
              (std::vector<std::int16_t>{0, 16384, -32767, 32767, -32767}));
    EXPECT_EQ(synth::ToPcm({0.5f, 0.0f}, {-0.5f, 1.0f}), (std::vector<std::int16_t>{16384, -16384, 0, 32767}));
    const auto clip = synth::ToClip("blip", synth::Signal(480, 0.25f));
    EXPECT_EQ(clip->Name(), "blip");
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_DOUBLE_EQ(clip->Length(), 0.01);
}
