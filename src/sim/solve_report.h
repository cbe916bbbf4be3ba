#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace halfway::sim {

struct SolveReportOptions {
    bool json = false;  // one JSON object per level and line
    std::size_t maxStates = 2'000'000;
    unsigned threads = 1;  // the search's worker threads (SolveOptions::threads)
};

// What `halfway solve` does: loads every file first (a bad one is reported on
// `err` as FILE:LINE:COL and nothing is solved), then solves each level in
// turn and reports it on `out`. Returns the exit status: 0 when every level
// was solved, 1 when one has no solution within the limit, 2 on a bad file.
int SolveLevelFiles(const std::vector<std::string>& files, const SolveReportOptions& options, std::ostream& out,
                    std::ostream& err);

}  // namespace halfway::sim
