/*
 * Steps a 32-bit xorshift state and keeps 24 bits, which a float holds exactly.
 */
#include "engine/audio/synth/noise.h"

namespace engine::synth {

float Noise::Unit() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) / 16777216.0f;
}

float Noise::Next() { return Unit() * 2.0f - 1.0f; }

}  // namespace engine::synth
