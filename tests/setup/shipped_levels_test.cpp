// The levels that ship: each one loads, fits the screen, has its par as the
// optimum the solver finds, plays back to a meeting, and sits where the curve
// says it should, by the solver's measures (docs/solve.md).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "level_format/level_file.h"
#include "level_format/level_list.h"
#include "sim/solver.h"
#include "sim/solver_measures.h"
#include "solver/replay.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMaxWidth = 16;
constexpr int kMaxHeight = 10;
constexpr std::size_t kMinLevels = 36;
// Each search has to stay small enough to run under the sanitizers.
constexpr std::size_t kMaxStates = 300'000;
// From this level on a solution takes some thought...
constexpr std::size_t kFirstLongLevel = 5;
constexpr std::size_t kLongSteps = 8;
// ...and in the last third of the game a good deal of it: depth, not
// length. The hands take turns, each turn short, one way through, in a
// large space of boards, with more than one mechanic.
constexpr std::size_t kHardSteps = 10;
constexpr int kHardSwitches = 6;
constexpr int kHardLongestRun = 12;
constexpr std::size_t kHardSolutions = 3;
constexpr std::size_t kHardBoards = 10'000;
constexpr std::size_t kHardMechanics = 2;
// After the tutorial both hands take part in every solution.
constexpr std::size_t kFirstTwoHandLevel = 8;
// Every mechanic comes back in this many levels at least.
constexpr std::size_t kMechanicLevels = 3;

const fs::path kList = HALFWAY_SOURCE_DIR "/levels/levels.txt";

struct Shipped {
    std::size_t index = 0;
    std::string name;  // as listed
    fs::path path;
};

void PrintTo(const Shipped& s, std::ostream* os) { *os << s.name; }

const std::vector<Shipped>& ShippedLevels() {
    static const std::vector<Shipped> levels = [] {
        std::vector<Shipped> out;
        const auto list = halfway::LoadLevelList(kList);
        for (std::size_t i = 0; i < list.levels.size(); ++i)
            out.push_back({i, list.levels[i].name, list.levels[i].path});
        return out;
    }();
    return levels;
}

bool InLastThird(std::size_t index) {
    const std::size_t count = ShippedLevels().size();
    return index >= count - count / 3;
}

struct Solved {
    std::string loadError;
    halfway::LevelData level;
    halfway::sim::SolveResult result;
    halfway::sim::Mechanics mechanics{};
};

// Each level is searched once, however many tests ask.
const Solved& SolvedLevel(const Shipped& s) {
    static std::map<std::size_t, Solved> cache;
    if (auto it = cache.find(s.index); it != cache.end()) return it->second;
    Solved solved;
    const auto loaded = halfway::LoadLevelFile(s.path);
    if (loaded) {
        solved.level = *loaded.level;
        halfway::sim::SolveOptions options;
        options.maxStates = kMaxStates;
        solved.result = halfway::sim::Solve(solved.level, options);
        if (solved.result.solvable) {
            solved.mechanics = halfway::sim::MechanicsOf(solved.level, solved.result.steps);
        }
    } else {
        solved.loadError = loaded.error;
    }
    return cache.emplace(s.index, std::move(solved)).first->second;
}

class ShippedLevel : public testing::TestWithParam<Shipped> {};

}  // namespace

TEST(ShippedLevels, ListHasEveryLevelNumberedByItsPlace) {
    const auto list = halfway::LoadLevelList(kList);
    ASSERT_TRUE(list) << list.error;
    EXPECT_GE(list.levels.size(), kMinLevels);
    const std::regex named(R"((\d\d)-[a-z0-9]+(-[a-z0-9]+)*\.level)");
    for (std::size_t i = 0; i < list.levels.size(); ++i) {
        std::smatch m;
        const std::string& name = list.levels[i].name;
        ASSERT_TRUE(std::regex_match(name, m, named)) << name << ": name it NN-slug.level";
        EXPECT_EQ(std::stoul(m[1].str()), i) << name << " is number " << i << " in the list";
    }
}

TEST_P(ShippedLevel, LoadsWithANameAndParAndFitsTheScreen) {
    const auto loaded = halfway::LoadLevelFile(GetParam().path);
    ASSERT_TRUE(loaded) << loaded.error;
    const halfway::LevelData& level = *loaded.level;
    EXPECT_FALSE(level.name.empty());
    EXPECT_TRUE(level.par.has_value()) << "add a 'par:' line";
    EXPECT_LE(level.width, kMaxWidth);
    EXPECT_LE(level.height, kMaxHeight);
}

TEST_P(ShippedLevel, ParIsTheOptimumAndItsSolutionMeets) {
    const Solved& s = SolvedLevel(GetParam());
    ASSERT_TRUE(s.loadError.empty()) << s.loadError;
    const halfway::sim::SolveResult& r = s.result;
    ASSERT_FALSE(r.limitHit) << "the search passed " << kMaxStates << " states";
    ASSERT_TRUE(r.solvable) << "no solution";
    EXPECT_EQ(r.unstorable, 0u);
    EXPECT_EQ(r.unsettled, 0u);
    EXPECT_EQ(s.level.par, static_cast<int>(r.steps.size())) << "the optimum is " << r.steps.size() << ":\n"
                                                             << r.Script();
    test::ExpectReplayMeets(s.level, r);
}

TEST_P(ShippedLevel, TakesAsManyStepsAsItsPlaceAsks) {
    const Solved& s = SolvedLevel(GetParam());
    ASSERT_TRUE(s.result.solvable) << s.loadError;
    const std::size_t steps = s.result.steps.size();
    const std::size_t index = GetParam().index;
    if (index >= kFirstLongLevel) {
        EXPECT_GE(steps, kLongSteps);
    }
    if (InLastThird(index)) {
        EXPECT_GE(steps, kHardSteps) << "the last third of the game";
    }
}

// The measures that need every board near the start: the search goes on past
// the meeting, but only as far as the rules here need to know.
TEST_P(ShippedLevel, SitsOnTheCurve) {
    const Solved& s = SolvedLevel(GetParam());
    ASSERT_TRUE(s.result.solvable) << s.loadError;
    const std::size_t index = GetParam().index;
    halfway::sim::SolveMeasures runs;
    halfway::sim::MeasureRuns(s.result.steps, runs);
    if (index >= kFirstTwoHandLevel) {
        EXPECT_FALSE(runs.oneHand) << "one hand solves it alone";
    }
    if (!InLastThird(index)) return;

    const std::size_t mechanics = static_cast<std::size_t>(std::count(s.mechanics.begin(), s.mechanics.end(), true));
    EXPECT_GE(runs.handSwitches, kHardSwitches) << s.result.Script();
    EXPECT_LE(runs.longestRun, kHardLongestRun) << s.result.Script();
    EXPECT_GE(mechanics, kHardMechanics) << s.result.Script();

    // Enough boards to finish the layers short of the meeting and to see
    // kHardBoards of them; no more.
    halfway::sim::SolveOptions options{};
    options.maxStates = std::min(kMaxStates, std::max(kHardBoards, 8 * s.result.states));
    const halfway::sim::Measured m = halfway::sim::Measure(s.level, options);
    ASSERT_TRUE(m.measures);
    ASSERT_TRUE(m.measures->optimalSolutions) << "the search stopped before counting; raise the cap";
    EXPECT_LE(*m.measures->optimalSolutions, kHardSolutions);
    EXPECT_GE(m.measures->reachable, kHardBoards);
}

TEST(ShippedLevels, NoTwoLevelsShareASolutionAndEveryMechanicComesBack) {
    std::map<std::string, std::string> firstWith;  // solution -> level
    std::array<std::size_t, halfway::sim::kMechanicCount> levelsWith{};
    for (const Shipped& level : ShippedLevels()) {
        const Solved& s = SolvedLevel(level);
        if (!s.result.solvable) continue;  // reported by its own test
        const auto [it, fresh] = firstWith.emplace(s.result.Script(), level.name);
        EXPECT_TRUE(fresh) << level.name << " is solved just like " << it->second;
        for (std::size_t m = 0; m < levelsWith.size(); ++m) levelsWith[m] += s.mechanics[m] ? 1 : 0;
    }
    for (std::size_t m = 0; m < levelsWith.size(); ++m) {
        EXPECT_GE(levelsWith[m], kMechanicLevels)
            << halfway::sim::MechanicName(static_cast<halfway::sim::Mechanic>(m)) << " is in too few levels";
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, ShippedLevel, testing::ValuesIn(ShippedLevels()),
                         [](const testing::TestParamInfo<Shipped>& info) {
                             std::string name = "L" + info.param.name.substr(0, info.param.name.rfind('.'));
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });
