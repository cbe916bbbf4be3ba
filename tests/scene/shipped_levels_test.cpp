// The levels that ship: each one loads, fits the screen, has its par as the
// optimum the solver finds, plays back to a meeting, and sits where the curve
// says it should.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "common/game_state.h"
#include "scene/level_file.h"
#include "scene/level_list.h"
#include "sim/solver.h"
#include "solver/replay.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMaxWidth = 16;
constexpr int kMaxHeight = 10;
constexpr std::size_t kMinLevels = 24;
// Each search has to stay small enough to run under the sanitizers.
constexpr std::size_t kMaxStates = 300'000;
// From this level on a solution takes some thought...
constexpr std::size_t kFirstLongLevel = 5;
constexpr std::size_t kLongSteps = 8;
// ...and in the last third of the game a good deal of it.
constexpr std::size_t kHardSteps = 20;

const fs::path kList = HALFWAY_SOURCE_DIR "/levels/levels.txt";

// One entry of the list; its index is the place in play order and also the key under which its
// solution is cached.
struct Shipped {
    std::size_t index = 0;
    std::string name;  // as listed
    fs::path path;
};

// Found by GoogleTest through the argument's type, so a failing case shows the level's file name
// instead of raw bytes.
void PrintTo(const Shipped& s, std::ostream* os) { *os << s.name; }

// Built on the first call and kept, since the parameterised tests need the list while they are
// being registered. A list that fails to load is not reported here;
// ListHasEveryLevelNumberedByItsPlace does that.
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

// The division rounds down: 25 levels give a last third of 8, starting at index 17.
bool InLastThird(std::size_t index) {
    const std::size_t count = ShippedLevels().size();
    return index >= count - count / 3;
}

// Either loadError is set and the rest is left at its defaults, or it is empty and level and
// result belong together.
struct Solved {
    std::string loadError;
    halfway::LevelData level;
    halfway::sim::SolveResult result;
};

// Each level is searched once, however many tests ask.
const Solved& SolvedLevel(const Shipped& s) {
    // A map does not move its entries when others are added, so the references handed out stay
    // valid for the whole run.
    static std::map<std::size_t, Solved> cache;
    if (auto it = cache.find(s.index); it != cache.end()) return it->second;
    Solved solved;
    const auto loaded = halfway::LoadLevelFile(s.path);
    if (loaded) {
        test::GameStateGuard state;
        solved.level = *loaded.level;
        halfway::sim::SolveOptions options;
        options.maxStates = kMaxStates;
        solved.result = halfway::sim::Solve(solved.level, options);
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
    // Two digits, a dash and a lower-case slug: '05-two-doors.level' fits and belongs at index 5,
    // as places count from 0. The match is asserted because the next check reads the captured
    // digits.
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
    // Checked before solvable, because a search cut short proves neither that there is no solution
    // nor that a found one is the shortest.
    ASSERT_FALSE(r.limitHit) << "the search passed " << kMaxStates << " states";
    ASSERT_TRUE(r.solvable) << "no solution";
    EXPECT_EQ(r.unstorable, 0u);
    EXPECT_EQ(r.unsettled, 0u);
    // The par is optional, and a missing one equals no number, so it fails here too.
    EXPECT_EQ(s.level.par, static_cast<int>(r.steps.size())) << "the optimum is " << r.steps.size() << ":\n"
                                                             << r.Script();
    test::ExpectReplayMeets(s.level, r);
}

TEST_P(ShippedLevel, TakesAsManyStepsAsItsPlaceAsks) {
    const Solved& s = SolvedLevel(GetParam());
    ASSERT_TRUE(s.result.solvable) << s.loadError;
    const std::size_t steps = s.result.steps.size();
    const std::size_t index = GetParam().index;
    // The two floors add up rather than exclude each other: with 24 levels, index 5 onwards needs
    // 8 steps and index 16 onwards needs 20.
    if (index >= kFirstLongLevel) {
        EXPECT_GE(steps, kLongSteps);
    }
    if (InLastThird(index)) {
        EXPECT_GE(steps, kHardSteps) << "the last third of the game";
    }
}

TEST(ShippedLevels, NoTwoLevelsShareASolution) {
    std::map<std::string, std::string> firstWith;  // solution -> level
    for (const Shipped& level : ShippedLevels()) {
        const Solved& s = SolvedLevel(level);
        if (!s.result.solvable) continue;  // reported by its own test
        // An insertion that finds the script already present changes nothing and returns the
        // earlier entry, which names the level it repeats.
        const auto [it, fresh] = firstWith.emplace(s.result.Script(), level.name);
        EXPECT_TRUE(fresh) << level.name << " is solved just like " << it->second;
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, ShippedLevel, testing::ValuesIn(ShippedLevels()),
                         [](const testing::TestParamInfo<Shipped>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // extension is cut and dashes are replaced: '05-two-doors.level'
                             // becomes 'L05_two_doors'.
                             std::string name = "L" + info.param.name.substr(0, info.param.name.rfind('.'));
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });
