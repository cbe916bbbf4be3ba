/*
 * Turns a phase in [0, 1) into a waveform sample, then moves the phase on by frequency over sample
 * rate. The sine comes from a shared table built on first use, while saw and square get a PolyBlep
 * correction around their jumps.
 */
#include "engine/audio/synth/oscillator.h"

#include <array>
#include <cmath>

namespace engine::synth {
namespace {

constexpr int kTableSize = 4096;

// One cycle of a sine, read with linear interpolation: far cheaper than
// std::sin per sample and well below what 16 bits can show.
const std::array<float, kTableSize + 1>& SineTable() {
    static const std::array<float, kTableSize + 1> table = [] {
        std::array<float, kTableSize + 1> t{};
        // The extra last entry lets a read from index 4095 interpolate towards 4096 without
        // wrapping.
        for (int i = 0; i <= kTableSize; ++i) t[static_cast<std::size_t>(i)] = std::sin(kTwoPi * i / kTableSize);
        return t;
    }();
    return table;
}

float TableSine(float phase) {
    const float at = phase * kTableSize;
    const int i = static_cast<int>(at);
    const float frac = at - static_cast<float>(i);
    const auto& t = SineTable();
    return t[static_cast<std::size_t>(i)] +
           frac * (t[static_cast<std::size_t>(i) + 1] - t[static_cast<std::size_t>(i)]);
}

// The correction that rounds off a jump of 2 at phase 0, over one sample.
float PolyBlep(float t, float dt) {
    // Just after the jump: at t = 0 this gives -1, which lifts a saw from -1 to 0, the middle of
    // its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

}  // namespace

float Oscillator::Next(float frequencyHz) {
    const float dt = frequencyHz / kSampleRate;
    const float t = phase_;
    float out = 0.0f;
    switch (waveform_) {
        case Waveform::Sine:
            out = TableSine(t);
            break;
        case Waveform::Triangle:
            out = 1.0f - 4.0f * std::fabs(t - 0.5f);
            break;
        case Waveform::Saw:
            out = 2.0f * t - 1.0f - PolyBlep(t, dt);
            break;
        case Waveform::Square: {
            // The square falls at half a cycle; shifting the phase brings that edge to 0, where
            // PolyBlep expects it.
            float shifted = t + 0.5f;
            if (shifted >= 1.0f) shifted -= 1.0f;
            out = (t < 0.5f ? 1.0f : -1.0f) + PolyBlep(t, dt) - PolyBlep(shifted, dt);
            break;
        }
    }
    phase_ += dt;
    // Floor removes several whole cycles at once, should the frequency exceed the sample rate.
    if (phase_ >= 1.0f) phase_ -= std::floor(phase_);
    return out;
}

float NoteFrequency(float midiNote) { return 440.0f * std::pow(2.0f, (midiNote - 69.0f) / 12.0f); }

}  // namespace engine::synth
