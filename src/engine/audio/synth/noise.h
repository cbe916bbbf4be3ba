#pragma once

#include <cstdint>

namespace engine::synth {

// White noise from its own fixed-seed generator (xorshift), so a sound comes
// out the same on every run and never touches the game's random generator.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}

    // Uniform in [-1, 1).
    float Next();
    // Uniform in [0, 1).
    float Unit();

private:
    std::uint32_t state_;
};

}  // namespace engine::synth
