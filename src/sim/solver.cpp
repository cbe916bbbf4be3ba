#include "sim/solver.h"

#include <array>
#include <fstream>
#include <limits>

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
        script += kMoveNames[static_cast<std::size_t>(s.direction & 3)];
        if (s.settles) script += "\nsettle";
    }
    return script;
}

SolveResult Solve(const LevelData& data, const SolveOptions& options) {
    BoardSearch search(data, options);
    while (!search.Advance(std::numeric_limits<std::size_t>::max())) {
    }
    return search.Result();
}

std::optional<std::size_t> PeakResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) != 0) continue;
        const std::size_t digits = line.find_first_of("0123456789");
        if (digits == std::string::npos) return std::nullopt;
        return static_cast<std::size_t>(std::stoull(line.substr(digits))) * 1024;  // reported in kB
    }
    return std::nullopt;
}

}  // namespace halfway::sim
