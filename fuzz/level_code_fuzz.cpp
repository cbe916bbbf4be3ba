// Any bytes as a level code: a level or a clear message, never a crash, a
// hang or more than a level file's worth of unpacked text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "editor/level_code.h"
#include "engine/log/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] { return engine::Log::SetEchoToStderr(false), true; }();
    (void)quiet;
    const std::string_view code(reinterpret_cast<const char*>(data), size);
    const halfway::editor::DecodeResult text = halfway::editor::DecodeLevelText(code);
    if (text && text.text.size() > (1u << 20)) __builtin_trap();
    if (!text && text.error.empty()) __builtin_trap();
    const halfway::editor::CodeLevel level = halfway::editor::DecodeLevel(code);
    if (!level && level.error.empty()) __builtin_trap();
    // What decodes encodes back to a code that decodes to the same level.
    if (level) {
        const auto again = halfway::editor::DecodeLevel(halfway::editor::EncodeLevel(*level.level));
        if (!again || !(*again.level == *level.level)) __builtin_trap();
    }
    engine::Log::ClearLines();
    return 0;
}
