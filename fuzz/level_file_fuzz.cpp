// Any bytes as a level file: a level or a FILE:LINE:COL message, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/log/log.h"
#include "level_format/level_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] { return engine::Log::SetEchoToStderr(false), true; }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const halfway::LevelLoadResult result = halfway::ParseLevel(text, "fuzz.level");
    if (!result && result.error.rfind("fuzz.level:", 0) != 0) __builtin_trap();  // every refusal names its place
    engine::Log::ClearLines();
    return 0;
}
