#include "engine/scene/ref.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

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

std::string Demangled(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

void Missing(const std::string& type, bool wasSet) {
    const std::string message =
        "Ref<" + type + "> " + (wasSet ? "used after its target was destroyed" : "used but never set");
    if (!stopOnMissing) throw MissingReference(message);
    // Straight to stderr as well: the log may be muted, and this is the last word.
    Log::Error("{0}", message);
    std::fprintf(stderr, "%s\n", message.c_str());
    std::abort();
}

}  // namespace ref_detail
}  // namespace engine
