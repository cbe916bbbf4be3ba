/*
 * Builds random strings, drawing each character separately.
 */
#include "common/utils.h"

#include <string_view>

#include "engine/math/random.h"

namespace halfway {

std::string Utils::RandomString(int length) {
    static constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string out;
    // 36 is the alphabet's length, 26 letters and 10 digits; change them together.
    for (int n = 0; n < length; ++n) out += kAlphabet[static_cast<std::size_t>(engine::Random::Range(36))];
    return out;
}

}  // namespace halfway
