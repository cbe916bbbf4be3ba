#include "engine/scene/ref.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/log/log.h"

namespace engine {
namespace {

#ifdef NDEBUG
std::atomic<bool> stopOnMissing = false;
#else
std::atomic<bool> stopOnMissing = true;
#endif

}  // namespace

bool SetStopOnMissingReference(bool stop) { return stopOnMissing.exchange(stop); }

namespace ref_detail {

void Missing(std::string_view type, bool wasSet) {
    const std::string message =
        "Ref<" + std::string(type) + "> " + (wasSet ? "used after its target was destroyed" : "used but never set");
    if (!stopOnMissing) throw MissingReference(message);
    // Straight to stderr as well: the log may be muted, and this is the last word.
    Log::Error("{0}", message);
    std::fprintf(stderr, "%s\n", message.c_str());
    std::abort();
}

}  // namespace ref_detail
}  // namespace engine
