#pragma once

namespace engine::synth {

// A two-pole filter (the usual "cookbook" biquads). Its settings may change
// between samples for sweeps; the state carries over, so a sweep is smooth.
class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass };

    Biquad(Kind kind, float frequencyHz, float q = 0.7071f);

    void Set(float frequencyHz, float q);
    float Process(float x);

private:
    Kind kind_;
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A one-pole low-pass: a gentle slope for softening.
class OnePoleLowPass {
public:
    explicit OnePoleLowPass(float frequencyHz);
    float Process(float x);

private:
    float a_;
    float y_ = 0.0f;
};

}  // namespace engine::synth
