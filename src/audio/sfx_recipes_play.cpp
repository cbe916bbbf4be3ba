#include <cmath>

#include "audio/recipe_parts.h"
#include "audio/sfx_recipes.h"
#include "engine/audio/synth/envelope.h"
#include "engine/audio/synth/noise.h"
#include "engine/audio/synth/oscillator.h"

namespace halfway::recipe {

using engine::synth::Biquad;
using engine::synth::SampleCount;
using Kind = engine::synth::Biquad::Kind;

namespace {

// One blade closing: a hiss of steel on steel and its ring.
Signal Blade(std::uint32_t seed, float pitch) {
    Signal s = NoiseHit(seed, Biquad(Kind::HighPass, 4500.0f), 0.006f, 0.12f);
    MixAt(s, Ping(3100.0f * pitch, 0.03f, 0.12f), 0, 0.35f);
    MixAt(s, Ping(4650.0f * pitch, 0.02f, 0.12f), 0, 0.2f);
    return s;
}

}  // namespace

// A snip: two blades meeting in quick succession.
Signal ArmCut() {
    Signal s = Blade(11, 1.0f);
    MixAt(s, Blade(12, 1.12f), SampleCount(0.07f), 0.9f);
    return s;
}

// A soft pop: a falling bubble with a breath of air.
Signal ArmDisappear() {
    Signal s = Thump(760.0f, 260.0f, 0.015f, 0.035f, 0.18f);
    MixAt(s, NoiseHit(21, Biquad(Kind::LowPass, 1500.0f), 0.012f, 0.05f, 0.002f), 0, 0.3f);
    return s;
}

// A wooden thud with a short scrape of the block along the floor.
Signal BlockPush() {
    Signal s = Thump(170.0f, 110.0f, 0.02f, 0.08f, 0.35f);
    MixAt(s, Ping(520.0f, 0.03f, 0.2f), 0, 0.35f);
    MixAt(s, Ping(1230.0f, 0.012f, 0.1f), 0, 0.12f);
    MixAt(s, NoiseHit(31, Biquad(Kind::BandPass, 900.0f, 1.2f), 0.01f, 0.08f), 0, 0.6f);
    engine::synth::Noise grit(32);
    Biquad scrapeFilter(Kind::BandPass, 320.0f, 0.8f);
    const Signal scrape =
        Render(0.16f, [&](float t) { return scrapeFilter.Process(grit.Next()) * engine::synth::Swell(t, 0.16f); });
    MixAt(s, scrape, SampleCount(0.01f), 0.35f);
    return s;
}

// A click down and a lighter click back up.
Signal ButtomPress() {
    Signal s = NoiseHit(41, Biquad(Kind::BandPass, 3500.0f, 2.0f), 0.002f, 0.04f, 0.0003f);
    MixAt(s, Ping(1900.0f, 0.012f, 0.05f), 0, 0.5f);
    Signal up = NoiseHit(42, Biquad(Kind::BandPass, 2800.0f, 2.0f), 0.0015f, 0.04f, 0.0003f);
    MixAt(up, Ping(1400.0f, 0.01f, 0.05f), 0, 0.35f);
    MixAt(s, up, SampleCount(0.045f), 0.55f);
    return s;
}

// A door sliding in its groove, settling with a low clunk.
Signal DoorOpen() {
    constexpr float kSlide = 0.36f;
    engine::synth::Noise air(51);
    Biquad groove(Kind::BandPass, 350.0f, 3.0f);
    engine::synth::Oscillator rumble(engine::synth::Waveform::Saw);
    engine::synth::OnePoleLowPass rumbleSoftener(220.0f);
    Signal s = Render(kSlide, [&](float t) {
        groove.Set(350.0f * std::pow(4.0f, t / kSlide), 3.0f);
        const float level = std::min(1.0f, t / 0.05f) * std::min(1.0f, (kSlide - t) / 0.08f);
        return (0.8f * groove.Process(air.Next()) + 0.25f * rumbleSoftener.Process(rumble.Next(55.0f))) * level;
    });
    Signal clunk = Thump(120.0f, 70.0f, 0.02f, 0.07f, 0.3f);
    MixAt(clunk, NoiseHit(52, Biquad(Kind::LowPass, 600.0f), 0.02f, 0.1f), 0, 0.4f);
    MixAt(s, clunk, SampleCount(kSlide - 0.02f), 0.9f);
    return s;
}

// A soft step: a low tap with a hint of a scuff.
Signal HandMove() {
    Signal s = Thump(260.0f, 180.0f, 0.01f, 0.025f, 0.1f);
    MixAt(s, NoiseHit(81, Biquad(Kind::BandPass, 1800.0f, 1.0f), 0.004f, 0.03f), 0, 0.25f);
    return s;
}

// A dull bonk: a round rubbery knock against something that will not give.
Signal HandNotMove() {
    Signal s = Thump(215.0f, 150.0f, 0.03f, 0.07f, 0.25f);
    MixAt(s, Thump(330.0f, 230.0f, 0.03f, 0.045f, 0.2f), 0, 0.3f);
    Filter(s, Biquad(Kind::LowPass, 900.0f));
    return s;
}

}  // namespace halfway::recipe
