#pragma once

#include <stdexcept>
#include <vector>

#include "engine/math/random.h"

namespace halfway {

struct Extentions {
    // A uniformly chosen element. An empty list is a content error (a sound
    // pack without clips); it throws, and the engine logs it and carries on.
    template <typename T>
    static const T& GetRandom(const std::vector<T>& list) {
        if (list.empty()) throw std::runtime_error("List is empty :'(");
        return list[static_cast<std::size_t>(engine::Random::Range(static_cast<int>(list.size())))];
    }
};

}  // namespace halfway
