// Two searches at once, on two threads: each plays on a game of its own, so
// they find what they find one after the other.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "sim/solver.h"
#include "solver/replay.h"

using halfway::sim::Solve;
using halfway::sim::SolveResult;

namespace {

struct Found {
    bool solvable = false;
    std::string script;
    std::size_t states = 0;
    std::size_t expanded = 0;
    std::size_t unsettled = 0;

    static Found Of(const SolveResult& r) { return {r.solvable, r.Script(), r.states, r.expanded, r.unsettled}; }
    bool operator==(const Found&) const = default;
};

}  // namespace

TEST(TwoGamesAtOnce, SearchesOnTwoThreadsFindWhatTheyFindApart) {
    // A cut and a forced restart: the rules' flags and timed calls at work.
    const std::vector<halfway::LevelData> levels = {test::LoadLevel(test::kSolverFixtures + "cut.level"),
                                                    test::LoadLevel(test::kSolverFixtures + "restart.level")};
    std::vector<Found> apart;
    for (const auto& level : levels) apart.push_back(Found::Of(Solve(level)));
    ASSERT_TRUE(apart[0].solvable && apart[1].solvable);

    // Four at once, each level twice, each thread a few rounds, so the
    // searches overlap for most of their run.
    constexpr std::size_t kThreads = 4;
    constexpr int kRounds = 3;
    std::vector<std::vector<Found>> together(kThreads);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int r = 0; r < kRounds; ++r) together[t].push_back(Found::Of(Solve(levels[t % levels.size()])));
        });
    }
    for (std::thread& t : threads) t.join();
    for (std::size_t t = 0; t < kThreads; ++t) {
        SCOPED_TRACE(t);
        for (const Found& f : together[t]) {
            EXPECT_EQ(f.script, apart[t % levels.size()].script);
            EXPECT_TRUE(f == apart[t % levels.size()]);
        }
    }
}
