#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/audio/synth/filter.h"
#include "engine/audio/synth/signal.h"

namespace halfway::recipe {

using engine::synth::MixAt;
using engine::synth::MixWrapped;
using engine::synth::Signal;

// `seconds` of f(t), t in seconds from the start.
template <class F>
Signal Render(float seconds, F&& f) {
    Signal s(engine::synth::SampleCount(seconds));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = f(engine::synth::SecondsAt(i));
    return s;
}

// A sine whose pitch falls from `startHz` to `endHz` (time constant
// `sweepTau`) while it dies away over `tau`: thuds, pops, bonks.
Signal Thump(float startHz, float endHz, float sweepTau, float tau, float seconds);

// A struck sine: a bell partial or a click's ring.
Signal Ping(float hz, float tau, float seconds);

// Filtered noise struck and dying away over `tau`: clicks, knocks, claps.
Signal NoiseHit(std::uint32_t seed, engine::synth::Biquad filter, float tau, float seconds, float attack = 0.0005f);

// A mallet on a wooden bar (partials 1, 4 and 10, the higher ones shorter):
// the voice of the jingles and the tune.
Signal Mallet(float midiNote, float tau, float seconds);

// Everything through one filter, in place.
void Filter(Signal& signal, engine::synth::Biquad filter);

}  // namespace halfway::recipe
