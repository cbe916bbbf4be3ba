/*
 * Filters a signal one sample at a time, with coefficients worked out beforehand from a frequency
 * and kept apart from the running state. Samples must therefore go through Process in order, with
 * one filter object per channel.
 */
#include "engine/audio/synth/filter.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/synth/oscillator.h"

namespace engine::synth {

Biquad::Biquad(Kind kind, float frequencyHz, float q) : kind_(kind) { Set(frequencyHz, q); }

void Biquad::Set(float frequencyHz, float q) {
    // Kept below Nyquist and away from 0, where the formulas break down.
    const float f = std::clamp(frequencyHz, 10.0f, kSampleRate * 0.45f);
    const float w = kTwoPi * f / kSampleRate;
    const float cosw = std::cos(w);
    // The floor on q keeps this division away from zero.
    const float alpha = std::sin(w) / (2.0f * std::max(q, 0.05f));
    const float a0 = 1.0f + alpha;
    float b0 = 0, b1 = 0, b2 = 0;
    switch (kind_) {
        case Kind::LowPass:
            b0 = (1.0f - cosw) / 2.0f;
            b1 = 1.0f - cosw;
            b2 = b0;
            break;
        case Kind::HighPass:
            b0 = (1.0f + cosw) / 2.0f;
            b1 = -(1.0f + cosw);
            b2 = b0;
            break;
        case Kind::BandPass:  // 0 dB peak gain
            b0 = alpha;
            b1 = 0.0f;
            b2 = -alpha;
            break;
    }
    // Dividing by a0 scales the current output's own factor to 1, so Process needs no division.
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = -2.0f * cosw / a0;
    a2_ = (1.0f - alpha) / a0;
}

float Biquad::Process(float x) {
    const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older values shift first; otherwise both slots would hold the newest one.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

OnePoleLowPass::OnePoleLowPass(float frequencyHz)
    : a_(1.0f - std::exp(-kTwoPi * std::clamp(frequencyHz, 1.0f, kSampleRate * 0.45f) / kSampleRate)) {}

float OnePoleLowPass::Process(float x) {
    // Moves a fixed part of the way to the input, about 0.123 of it at 1000 Hz.
    y_ += a_ * (x - y_);
    return y_;
}

}  // namespace engine::synth
