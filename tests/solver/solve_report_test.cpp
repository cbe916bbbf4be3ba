/*
 * Drives the report over fixture files and checks its exit status, output and error stream
 * together. A helper runs the report into string streams and, in JSON mode, parses each output
 * line, so the tests can inspect either fields or raw text. The statuses expected are 0 when every
 * level is solved, 1 when one is not, and 2 when a file cannot be loaded.
 */
#include "sim/solve_report.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "common/quiet_log.h"

using halfway::sim::SolveLevelFiles;
using halfway::sim::SolveReportOptions;

namespace {

const std::string kFixtures = HALFWAY_SOURCE_DIR "/tests/fixtures/levels/solver/";

// The parsed lines stay empty unless JSON was asked for; the raw text is kept in both modes.
struct Outcome {
    int status;
    std::vector<nlohmann::json> lines;
    std::string text;
    std::string errors;
};

Outcome Solve(const std::vector<std::string>& names, SolveReportOptions options) {
    std::vector<std::string> files;
    for (const std::string& n : names) files.push_back(kFixtures + n);
    std::ostringstream out;
    std::ostringstream err;
    // Braces evaluate their initializers left to right, so the report has finished writing before
    // the streams are read. The status must therefore stay the first member.
    Outcome run{SolveLevelFiles(files, options, out, err), {}, out.str(), err.str()};
    if (options.json) {
        std::istringstream lines(run.text);
        for (std::string line; std::getline(lines, line);) run.lines.push_back(nlohmann::json::parse(line));
    }
    return run;
}

}  // namespace

TEST(SolverReport, OneJsonObjectPerLevelAndLine) {
    SolveReportOptions options;
    options.json = true;
    const Outcome run = Solve({"around.level", "walled.level"}, options);
    EXPECT_EQ(run.status, 1) << "a level without a solution";
    EXPECT_EQ(run.errors, "");
    ASSERT_EQ(run.lines.size(), 2u);

    const nlohmann::json& solved = run.lines[0];
    EXPECT_EQ(solved["file"], kFixtures + "around.level");
    EXPECT_EQ(solved["name"], "around");
    EXPECT_EQ(solved["solvable"], true);
    EXPECT_EQ(solved["steps"], 4);
    const std::string solution = solved["solution"];
    // Four steps separated by newlines give three of them, with none after the last step.
    EXPECT_EQ(std::count(solution.begin(), solution.end(), '\n'), 3) << "one line a step: " << solution;
    EXPECT_GT(solved["states"].get<int>(), 4);
    EXPECT_GE(solved["seconds"].get<double>(), 0.0);
    EXPECT_GT(solved["peak_bytes"].get<std::size_t>(), solved["state_bytes"].get<std::size_t>());
    EXPECT_FALSE(solved.contains("limit_hit"));

    const nlohmann::json& unsolved = run.lines[1];
    EXPECT_EQ(unsolved["solvable"], false);
    EXPECT_FALSE(unsolved.contains("steps"));
    EXPECT_FALSE(unsolved.contains("solution"));
    EXPECT_FALSE(unsolved.contains("limit_hit")) << "every board was tried";
}

TEST(SolverReport, ExitStatusSaysWhetherEveryLevelWasSolved) {
    SolveReportOptions options;
    const Outcome solved = Solve({"push.level", "around.level"}, options);
    EXPECT_EQ(solved.status, 0);
    EXPECT_NE(solved.text.find("around.level: around\n  solved in 4 steps:\n    left "), std::string::npos)
        << solved.text;

    options.json = true;
    // Three states are too few for this level's four steps, so the search stops at the limit and
    // reports exactly 3.
    options.maxStates = 3;
    const Outcome limited = Solve({"around.level"}, options);
    EXPECT_EQ(limited.status, 1);
    ASSERT_EQ(limited.lines.size(), 1u);
    EXPECT_EQ(limited.lines[0]["solvable"], false);
    EXPECT_EQ(limited.lines[0]["limit_hit"], true);
    EXPECT_EQ(limited.lines[0]["states"], 3);

    // The cap of 3 still applies; only the format changes.
    options.json = false;
    const Outcome limitedText = Solve({"around.level"}, options);
    EXPECT_NE(limitedText.text.find("no solution within 3 states"), std::string::npos) << limitedText.text;
}

TEST(SolverReport, BadFileStopsEverythingWithItsPlace) {
    test::QuietLog log;
    // The good level comes first, so empty output shows that every file is loaded before any is
    // solved. Both bad files must appear in the errors, so loading carries on past the first
    // failure.
    const Outcome run = Solve({"around.level", "bad.level", "missing.level"}, {});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.text, "") << "nothing is solved";
    EXPECT_NE(run.errors.find(kFixtures + "bad.level:3:1: unknown key 'colour'"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find(kFixtures + "missing.level: "), std::string::npos) << run.errors;
}
