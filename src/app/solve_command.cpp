/*
 * Registers the solve subcommand and hands its work to sim::SolveLevelFiles, whose result becomes
 * the exit code. Parsing fills a shared SolveArgs, and the callback copies it into the report
 * options once the files are known to be there.
 */
#include "app/solve_command.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "sim/solve_report.h"

namespace halfway::app {
namespace {

// hardware_concurrency may return 0 when the count is unknown; the clamp turns that into 1 thread,
// and its upper bound of 256 matches the range check on --threads.
struct SolveArgs {
    std::vector<std::string> files;
    bool json = false;
    std::int64_t maxStates = static_cast<std::int64_t>(sim::SolveReportOptions{}.maxStates);
    // Every core, as far as the system says how many there are.
    unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 256u);
};

}  // namespace

void AddSolveCommand(CLI::App& app, const CommonOptions&, int& exitCode) {
    // The options must outlive parsing; the callback holding them does.
    auto args = std::make_shared<SolveArgs>();
    auto* solve = app.add_subcommand("solve", "Find a shortest solution of each level by searching with the rules");
    solve->add_option("levels", args->files, "Level files")->type_name("LEVEL_FILE");
    solve->add_flag("--json", args->json, "One JSON object per level and line");
    // Signed, so that a negative count is refused rather than wrapped round.
    solve->add_option("--max-states", args->maxStates, "Boards to store before giving up on a level")
        ->type_name("N")
        ->capture_default_str()
        ->check(CLI::Validator(
            [](const std::string& value) -> std::string {
                // Looks at the first character only, to catch a minus sign; turning the text into
                // a number is left to CLI11.
                return value.empty() || value[0] == '-' ? "the number of states cannot be negative" : "";
            },
            "", "NotNegative"));
    solve->add_option("--threads", args->threads, "Worker threads for the search (default: every core)")
        ->type_name("N")
        ->capture_default_str()
        ->check(CLI::Range(1, 256));
    solve->callback([args, &exitCode] {
        // Tested here so that a missing file list gets its own usage line and exit code 2.
        if (args->files.empty()) {
            std::cerr << "solve needs the level files to solve: halfway solve [--json] [--max-states N] "
                         "[--threads N] LEVEL_FILE...\n";
            exitCode = 2;
            return;
        }
        sim::SolveReportOptions report;
        report.json = args->json;
        // The cast relies on the check on --max-states: a -1 would become the largest size_t.
        report.maxStates = static_cast<std::size_t>(args->maxStates);
        report.threads = args->threads;
        exitCode = sim::SolveLevelFiles(args->files, report, std::cout, std::cerr);
    });
}

}  // namespace halfway::app
