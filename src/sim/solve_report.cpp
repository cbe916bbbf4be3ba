/*
 * Loads level files, measures each level through the solver and writes one report per level, as a
 * JSON line or as indented text. SolveLevelFiles drives the run and picks JsonLine or TextReport;
 * these add the solution's measures through AddMeasures and MeasureLines when the level was
 * solved. The exit status sums up the whole run.
 */
#include "sim/solve_report.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "level_format/level_file.h"
#include "sim/solver.h"
#include "sim/solver_measures.h"

namespace halfway::sim {
namespace {

constexpr int kAllSolved = 0;
constexpr int kUnsolved = 1;
constexpr int kBadInput = 2;

// Keeps four decimals: 0.123456 becomes 1234.56, rounds to 1235 and comes back as 0.1235.
double Rounded(double seconds) { return std::round(seconds * 1e4) / 1e4; }

std::string Mebibytes(std::size_t bytes) { return fmt::format("{:.1f} MiB", static_cast<double>(bytes) / 1048576.0); }

// Counts that could not be made are written as null instead of being left out, so a line with
// measures has the same keys each time.
void AddMeasures(nlohmann::ordered_json& line, const SolveMeasures& m) {
    line["hand_switches"] = m.handSwitches;
    line["longest_run"] = m.longestRun;
    line["one_hand"] = m.oneHand;
    if (m.optimalSolutions) {
        line["optimal_solutions"] = *m.optimalSolutions;
    } else {
        line["optimal_solutions"] = nullptr;
    }
    line["reachable"] = m.reachable;
    // DeadShare returns 0.0 when there is no count, which would read as a real share, so
    // deadStates is tested first.
    if (m.deadStates) {
        line["dead_states"] = *m.deadStates;
        line["dead_share"] = std::round(m.DeadShare() * 1e4) / 1e4;
    } else {
        line["dead_states"] = nullptr;
        line["dead_share"] = nullptr;
    }
    nlohmann::ordered_json mechanics = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < kMechanicCount; ++i) {
        if (m.mechanics[i]) mechanics.push_back(MechanicKey(static_cast<Mechanic>(i)));
    }
    line["mechanics"] = mechanics;
}

// The ordered JSON type keeps keys in the order they are added. Some keys appear conditionally, so
// a reader must take a missing limit_hit as false and a missing unstorable or unsettled as zero.
std::string JsonLine(const std::string& file, const LevelData& level, const Measured& measured, std::size_t peak) {
    const SolveResult& r = measured.result;
    nlohmann::ordered_json line{{"file", file}, {"name", level.name}, {"solvable", r.solvable}};
    if (r.solvable) {
        line["steps"] = r.steps.size();
        line["solution"] = r.Script();
    }
    if (measured.measures) AddMeasures(line, *measured.measures);
    // Can stand beside a solution: the search goes on past the first meeting to explore the other
    // boards and may reach the limit there.
    if (r.limitHit) line["limit_hit"] = true;
    line["states"] = r.states;
    line["seconds"] = Rounded(r.seconds);
    line["peak_bytes"] = peak;
    line["state_bytes"] = r.stateBytes;
    if (r.unstorable > 0) line["unstorable"] = r.unstorable;
    if (r.unsettled > 0) line["unsettled"] = r.unsettled;
    // An indent of -1 keeps the object on one line. The replace handler substitutes invalid UTF-8,
    // such as in a file name, where the default handler would throw.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string MeasureLines(const SolveMeasures& m) {
    std::string text = fmt::format("  {} hand switch{}, longest run {}{}, ", m.handSwitches,
                                   m.handSwitches == 1 ? "" : "es", m.longestRun, m.oneHand ? " (one hand)" : "");
    if (m.optimalSolutions) {
        // Counting stops rising at the cap, so a total equal to it is a lower bound and is worded
        // as "at least".
        const bool capped = *m.optimalSolutions >= kSolutionCountCap;
        text += fmt::format("{}{} optimal solution{}\n", capped ? "at least " : "", *m.optimalSolutions,
                            *m.optimalSolutions == 1 ? "" : "s");
    } else {
        text += "optimal solutions not counted (the search stopped too soon)\n";
    }
    // Without a dead count the search stopped at its limit, so the number of reachable boards is a
    // lower bound too.
    if (m.deadStates) {
        text += fmt::format("  {} reachable boards, {} dead ({:.1f}%)\n", m.reachable, *m.deadStates,
                            100.0 * m.DeadShare());
    } else {
        text += fmt::format("  at least {} reachable boards (dead boards not counted)\n", m.reachable);
    }
    const std::string mechanics = m.MechanicList();
    text += "  mechanics: " + (mechanics.empty() ? std::string("none") : mechanics) + "\n";
    return text;
}

std::string TextReport(const std::string& file, const LevelData& level, const Measured& measured, std::size_t peak,
                       std::size_t maxStates) {
    const SolveResult& r = measured.result;
    std::string text = fmt::format("{}: {}\n", file, level.name);
    if (r.solvable) {
        text += fmt::format("  solved in {} step{}:\n", r.steps.size(), r.steps.size() == 1 ? "" : "s");
        const std::string script = r.Script();
        std::size_t from = 0;
        // The end is clamped to the script's size, so the last line needs no line break. For "left
        // up\nright down", 18 characters long, the passes end at 7 and 18, and from becomes 19,
        // which stops the loop. An empty script gives one blank line.
        while (from <= script.size()) {
            const std::size_t end = std::min(script.find('\n', from), script.size());
            text += "    " + script.substr(from, end - from) + "\n";
            from = end + 1;
        }
        if (measured.measures) text += MeasureLines(*measured.measures);
    } else if (r.limitHit) {
        text += fmt::format("  no solution within {} states (raise --max-states to search further)\n", maxStates);
    } else {
        text += "  no solution: every board reachable was tried\n";
    }
    // Average per stored board, with zero in place of a division by zero states.
    const auto each = [&](std::size_t bytes) {
        return r.states > 0 ? static_cast<double>(bytes) / static_cast<double>(r.states) : 0.0;
    };
    text += fmt::format("  {} state{}, {:.1f} bytes each ({:.1f} of board), {:.3f} s, peak memory {}\n", r.states,
                        r.states == 1 ? "" : "s", each(r.stateBytes), each(r.boardBytes), r.seconds, Mebibytes(peak));
    if (r.unstorable > 0 || r.unsettled > 0) {
        text += fmt::format("  skipped: {} boards too odd to store, {} steps that never came to rest\n", r.unstorable,
                            r.unsettled);
    }
    return text;
}

}  // namespace

int SolveLevelFiles(const std::vector<std::string>& files, const SolveReportOptions& options, std::ostream& out,
                    std::ostream& err) {
    std::vector<LevelData> levels;
    bool bad = false;
    for (const std::string& file : files) {
        LevelLoadResult loaded = LoadLevelFile(file);
        if (!loaded) {
            err << loaded.error << '\n';
            bad = true;
            // Loading goes on after a bad file, so one run reports all of them.
            continue;
        }
        levels.push_back(std::move(*loaded.level));
    }
    // Leaving here also keeps files[i] and levels[i] paired below, because a skipped file would
    // shift the later levels.
    if (bad) return kBadInput;

    SolveOptions solveOptions;
    solveOptions.maxStates = options.maxStates;
    solveOptions.threads = options.threads;
    int status = kAllSolved;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const Measured measured = Measure(levels[i], solveOptions);
        const SolveResult& result = measured.result;
        // The peak belongs to the process, not to this level, so memory used for earlier levels
        // counts in later reports. Where the system gives no figure, the size of the stored boards
        // stands in.
        const std::size_t peak = PeakResidentBytes().value_or(result.stateBytes);
        if (options.json) {
            out << JsonLine(files[i], levels[i], measured, peak) << '\n';
        } else {
            out << TextReport(files[i], levels[i], measured, peak, options.maxStates);
        }
        // Shows each report before the next search, which may take long.
        out.flush();
        // One unsolved level settles the status; later solved ones do not reset it.
        if (!result.solvable) status = kUnsolved;
    }
    return status;
}

}  // namespace halfway::sim
