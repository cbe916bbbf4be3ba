/*
 * Renders the building blocks that the effect recipes mix together. Each builder makes a new
 * signal by multiplying oscillator or noise samples by a strike envelope, and callers place the
 * result with MixAt. Oscillators, envelopes and filters advance with each sample, so samples have
 * to be made in order.
 */
#include "audio/recipe_parts.h"

#include <cmath>

#include "engine/audio/synth/envelope.h"
#include "engine/audio/synth/noise.h"
#include "engine/audio/synth/oscillator.h"

namespace halfway::recipe {

using engine::synth::Decay;
using engine::synth::Oscillator;
using engine::synth::StrikeEnvelope;

namespace {

// A struck sine partial added into `into`, rendered only while it is heard.
void AddPartial(Signal& into, float hz, float level, float attack, float tau) {
    Oscillator osc;
    StrikeEnvelope env(attack, tau);
    for (float& s : into) {
        s += level * osc.Next(hz) * env.Next();
        // Stopping early leaves the rest of `into` as earlier partials made it.
        if (env.Faded()) break;
    }
}

}  // namespace

Signal Thump(float startHz, float endHz, float sweepTau, float tau, float seconds) {
    Oscillator osc;
    StrikeEnvelope env(0.002f, tau);
    return Render(seconds, [&](float t) {
        // For 170 to 110 Hz with a `sweepTau` of 0.02 s, the pitch after 0.02 s is about 110 + 60
        // * 0.37 = 132 Hz.
        const float hz = endHz + (startHz - endHz) * Decay(t, sweepTau);
        return osc.Next(hz) * env.Next();
    });
}

Signal Ping(float hz, float tau, float seconds) {
    Signal s(engine::synth::SampleCount(seconds));
    AddPartial(s, hz, 1.0f, 0.001f, tau);
    return s;
}

Signal NoiseHit(std::uint32_t seed, engine::synth::Biquad filter, float tau, float seconds, float attack) {
    engine::synth::Noise noise(seed);
    StrikeEnvelope env(attack, tau);
    // `filter` is this call's own copy, captured by reference so that its state carries from
    // sample to sample.
    return Render(seconds, [&](float) { return filter.Process(noise.Next()) * env.Next(); });
}

Signal Mallet(float midiNote, float tau, float seconds) {
    const float hz = engine::synth::NoteFrequency(midiNote);
    Signal s(engine::synth::SampleCount(seconds));
    AddPartial(s, hz, 1.0f, 0.003f, tau);
    // With a `tau` of 0.18 s this partial dies away over about 0.032 s and the next over about
    // 0.011 s.
    AddPartial(s, hz * 4.0f, 0.25f, 0.001f, tau * 0.18f);
    // The highest partial is left out where it would pass 18 kHz.
    if (hz * 10.0f < 18000.0f) AddPartial(s, hz * 10.0f, 0.06f, 0.0005f, tau * 0.06f);
    return s;
}

void Filter(Signal& signal, engine::synth::Biquad filter) {
    for (float& s : signal) s = filter.Process(s);
}

}  // namespace halfway::recipe
