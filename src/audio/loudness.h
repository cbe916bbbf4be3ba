#pragma once

#include "engine/audio/synth/signal.h"

namespace halfway {

// How loud a short effect sounds, in dBFS: the RMS of the 20 ms windows that
// lie within 20 dB of its loudest window, so a long quiet tail does not make
// a sharp sound seem soft. Silence reads -120.
float ActiveLoudnessDbfs(const engine::synth::Signal& signal);

// The plain RMS of the whole signal, in dBFS (for a loop that never stops).
float RmsDbfs(const engine::synth::Signal& signal);

float PeakDbfs(const engine::synth::Signal& signal);

// Scales a signal so its active loudness sits at `targetDbfs`; whatever would
// then rise past `ceilingDbfs` is rounded off softly (from 6 dB below it), so a
// sharp sound can be as loud as a dense one without clipping.
void NormalizeLoudness(engine::synth::Signal& signal, float targetDbfs, float ceilingDbfs);

// Linear gain to decibels and back.
float ToDb(float gain);
float FromDb(float db);

}  // namespace halfway
