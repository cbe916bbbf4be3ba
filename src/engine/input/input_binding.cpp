/*
 * Tests a binding against a mask one filled field at a time and stops at the first that disagrees.
 */
#include "engine/input/input_binding.h"

#include <algorithm>

#include "engine/input/control_path.h"

namespace engine {

bool MatchesMask(const InputBinding& mask, const InputBinding& binding) {
    if (!mask.path.empty() && !SamePath(mask.path, binding.path) && !SamePath(mask.path, binding.EffectivePath())) {
        return false;
    }
    if (!mask.id.empty() && !EqualsIgnoreCase(mask.id, binding.id)) return false;
    // One group in common is enough. Group names must match exactly, while ids ignore case.
    if (!mask.groups.empty()) {
        const bool shared = std::any_of(mask.groups.begin(), mask.groups.end(), [&](const std::string& g) {
            return std::find(binding.groups.begin(), binding.groups.end(), g) != binding.groups.end();
        });
        if (!shared) return false;
    }
    return true;
}

}  // namespace engine
