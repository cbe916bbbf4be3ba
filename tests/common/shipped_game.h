#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level_format/level_file.h"
#include "level_format/level_list.h"
#include "sim/solver.h"

namespace test {

// Every shipped level in list order, with the solver's solution of each as a script.
struct ShippedGame {
    std::vector<halfway::LevelData> levels;
    std::vector<std::string> solutions;
};

// Loads and solves the shipped levels; a failure is reported to the running test.
inline ShippedGame LoadShippedGame() {
    ShippedGame game;
    const auto list = halfway::LoadLevelList(HALFWAY_SOURCE_DIR "/levels/levels.txt");
    EXPECT_TRUE(list) << list.error;
    for (const auto& entry : list.levels) {
        const auto loaded = halfway::LoadLevelFile(entry.path.string());
        EXPECT_TRUE(loaded) << loaded.error;
        if (!loaded) continue;
        const auto solved = halfway::sim::Solve(*loaded.level);
        EXPECT_TRUE(solved.solvable) << entry.name;
        game.levels.push_back(*loaded.level);
        game.solutions.push_back(solved.Script());
    }
    return game;
}

}  // namespace test
