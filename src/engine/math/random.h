#pragma once

#include <cstdint>

namespace engine {

// The process-wide random generator every random choice goes through. Seed it
// for a reproducible run (tests, tools, the solver).
class Random {
public:
    // A uniform integer in [0, n); 0 when n <= 0.
    static int Range(int n);
    static void Seed(std::uint32_t seed);
};

}  // namespace engine
