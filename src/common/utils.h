#pragma once

#include <string>

namespace halfway {

struct Utils {
    // `length` random lower-case letters and digits; empty for length <= 0.
    static std::string RandomString(int length);
};

}  // namespace halfway
