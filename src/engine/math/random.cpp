/*
 * Draws uniform integers from one Mersenne Twister shared by the whole process, seeded from the
 * random device until Seed replaces that state.
 */
#include "engine/math/random.h"

#include <random>

namespace engine {
namespace {

std::mt19937& Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

}  // namespace

int Random::Range(int n) {
    if (n <= 0) return 0;
    std::uniform_int_distribution<int> pick(0, n - 1);
    return pick(Generator());
}

void Random::Seed(std::uint32_t seed) { Generator().seed(seed); }

}  // namespace engine
