/*
 * Runs the generator on a small fixed configuration and checks its output from two sides. One test
 * compares whole runs, where equal seeds must agree in text and score and a different seed must
 * not. The other feeds each candidate's text back through the parser and solver, so its claims are
 * tested independently of the search that made them.
 */
#include "sim/level_generator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level_format/level_file.h"
#include "sim/solver.h"

namespace {

// The 8 by 6 size is asserted again on the parsed levels below, so change both together.
halfway::sim::GenerateOptions Small(std::uint64_t seed) {
    halfway::sim::GenerateOptions o;
    o.seed = seed;
    o.width = 8;
    o.height = 6;
    o.population = 4;
    o.rounds = 3;
    o.keep = 2;
    o.maxStates = 3'000;
    return o;
}

std::vector<std::string> Texts(const std::vector<halfway::sim::Candidate>& candidates) {
    std::vector<std::string> texts;
    for (const auto& c : candidates) texts.push_back(c.text);
    return texts;
}

}  // namespace

TEST(LevelGenerator, TheSameSeedGivesTheSameLevels) {
    const auto first = halfway::sim::Generate(Small(7));
    const auto again = halfway::sim::Generate(Small(7));
    ASSERT_FALSE(first.empty()) << "a small search still finds something to solve";
    EXPECT_EQ(Texts(first), Texts(again));
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].score, again[i].score);
    EXPECT_NE(Texts(halfway::sim::Generate(Small(8))), Texts(first)) << "another seed, other boards";
}

// What it writes is a level the game loads, solved in the steps it claims,
// and the best comes first.
TEST(LevelGenerator, CandidatesAreSolvableLevelsBestFirst) {
    // Seed 7 again, which the test above requires to yield candidates, so the loop has something
    // to check.
    const auto candidates = halfway::sim::Generate(Small(7));
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const auto loaded = halfway::ParseLevel(candidates[i].text, "candidate.level");
        ASSERT_TRUE(loaded) << loaded.error << "\n" << candidates[i].text;
        // Solved with default options rather than the generator's cap of 3,000 states.
        const auto solved = halfway::sim::Solve(*loaded.level);
        ASSERT_TRUE(solved.solvable) << candidates[i].text;
        EXPECT_EQ(solved.steps.size(), candidates[i].steps);
        EXPECT_EQ(loaded.level->width, 8);
        EXPECT_EQ(loaded.level->height, 6);
        if (i > 0) {
            EXPECT_LE(candidates[i].score, candidates[i - 1].score);
        }
    }
}
