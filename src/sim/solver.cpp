/*
 * Runs a BoardSearch to its end for Solve, writes solution steps as script text, and reads the
 * process's peak memory from the proc file system. Solve and ScriptOf share the SolveStep form, so
 * a result can be replayed as a script.
 */
#include "sim/solver.h"

#include <array>
#include <charconv>
#include <limits>
#include <string>

#include "engine/file/read_file.h"
#include "sim/board_search.h"

namespace halfway::sim {
namespace {

constexpr std::array<const char*, 4> kMoveNames{"up", "down", "left", "right"};

}  // namespace

std::string SolveResult::Script() const { return ScriptOf(steps); }

std::string ScriptOf(const std::vector<SolveStep>& steps) {
    std::string script;
    for (const SolveStep& s : steps) {
        if (!script.empty()) script += '\n';
        script += s.left ? "left " : "right ";
        // The mask keeps the index inside the four names, whose order must match
        // SolveStep::direction.
        script += kMoveNames[static_cast<std::size_t>(s.direction & 3)];
        if (s.settles) script += "\nsettle";
    }
    return script;
}

SolveResult Solve(const LevelData& data, const SolveOptions& options) {
    BoardSearch search(data, options);
    // Advance is called until it reports the end, with no practical bound on each stretch.
    while (!search.Advance(std::numeric_limits<std::size_t>::max())) {
    }
    return search.Result();
}

std::optional<std::size_t> PeakResidentBytes() {
    std::string text;
    if (engine::ReadFileUpTo("/proc/self/status", 1 << 16, text) != engine::ReadResult::Ok) return std::nullopt;
    // The leading line break makes the match start at the beginning of a line.
    const std::size_t at = text.find("\nVmHWM:");
    if (at == std::string::npos) return std::nullopt;
    const std::size_t digits = text.find_first_of("0123456789", at);
    if (digits == std::string::npos) return std::nullopt;
    std::size_t kb = 0;
    if (std::from_chars(text.data() + digits, text.data() + text.size(), kb).ec != std::errc{}) return std::nullopt;
    return kb * 1024;  // reported in kB
}

}  // namespace halfway::sim
