#pragma once

namespace engine::synth {

// exp(-t / tau): a struck or plucked sound dying away; 1 at t = 0.
float Decay(float t, float tau);

// A quick rise over `attack` seconds then an exponential decay: the shape of
// most short effects. 0 before t = 0.
float Strike(float t, float attack, float tau);

// The same shape sample by sample, without an exp per sample: what long
// renders use.
class StrikeEnvelope {
public:
    StrikeEnvelope(float attack, float tau);
    float Next();
    // Past the attack and below -100 dB: nothing more worth rendering.
    bool Faded() const { return rising_ == 0 && level_ < 1e-5f; }

private:
    int rising_;  // samples of attack left
    float step_;
    float level_ = 0.0f;
    float factor_;
};

// Attack, decay to a sustain level, release after `noteLength` seconds. Linear
// segments; 0 before the note and once released.
struct Adsr {
    float attack = 0.01f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.2f;

    float At(float t, float noteLength) const;
    // How long the note is heard in all, release included.
    float Length(float noteLength) const { return noteLength + release; }
};

// A smooth 0 → 1 → 0 hump over [0, length] (raised cosine), for swells.
float Swell(float t, float length);

}  // namespace engine::synth
