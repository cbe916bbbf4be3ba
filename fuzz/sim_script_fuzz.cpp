// Any bytes as a sim script: commands or a FILE:LINE:COL message.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sim/sim_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const halfway::sim::ScriptParse script = halfway::sim::ParseScript(text, "fuzz.sim");
    if (!script && script.error.rfind("fuzz.sim:", 0) != 0) __builtin_trap();
    return 0;
}
