/*
 * Computes gain curves over time, either from a time in seconds or, in StrikeEnvelope, by stepping
 * a stored level once per sample.
 */
#include "engine/audio/synth/envelope.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/synth/oscillator.h"

namespace engine::synth {

float Decay(float t, float tau) { return t < 0.0f ? 0.0f : std::exp(-t / tau); }

float Strike(float t, float attack, float tau) {
    if (t < 0.0f) return 0.0f;
    // An attack of 0 does not reach this division, as t is at least 0 here.
    if (t < attack) return t / attack;
    return Decay(t - attack, tau);
}

StrikeEnvelope::StrikeEnvelope(float attack, float tau)
    : rising_(std::max(1, static_cast<int>(attack * kSampleRate))),
      step_(1.0f / static_cast<float>(rising_)),
      factor_(std::exp(-1.0f / (tau * kSampleRate))) {}

// Returns the level before advancing it, so the first sample is 0.
float StrikeEnvelope::Next() {
    const float out = level_;
    if (rising_ > 0) {
        --rising_;
        // Set to exactly 1 at the end, so rounding in the added steps does not carry into the
        // decay.
        level_ = rising_ == 0 ? 1.0f : level_ + step_;
    } else {
        level_ *= factor_;
    }
    return out;
}

float Adsr::At(float t, float noteLength) const {
    if (t < 0.0f) return 0.0f;
    // The level reached when the note is let go, which may be mid-attack.
    auto held = [this](float u) {
        if (u < attack) return u / attack;
        if (u < attack + decay) return 1.0f - (1.0f - sustain) * (u - attack) / decay;
        return sustain;
    };
    if (t < noteLength) return held(t);
    const float released = t - noteLength;
    if (released >= release) return 0.0f;
    // With attack 0.01, release 0.2 and a note of 0.005 s, the release starts from 0.5 and has
    // fallen to 0.25 at t = 0.105.
    return held(noteLength) * (1.0f - released / release);
}

float Swell(float t, float length) {
    if (t <= 0.0f || t >= length) return 0.0f;
    return 0.5f - 0.5f * std::cos(kTwoPi * t / length);
}

}  // namespace engine::synth
