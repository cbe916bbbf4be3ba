#pragma once

// The levels the game ships, loaded once for benchmarks that play them all.
#include <stdexcept>
#include <vector>

#include "level_format/level_file.h"
#include "level_format/level_list.h"

namespace bench {

inline std::vector<halfway::LevelData> LoadShippedLevels() {
    const auto list = halfway::LoadLevelList(HALFWAY_SOURCE_DIR "/levels/levels.txt");
    if (!list) throw std::runtime_error(list.error);
    std::vector<halfway::LevelData> levels;
    for (const auto& entry : list.levels) {
        auto loaded = halfway::LoadLevelFile(entry.path.string());
        if (!loaded) throw std::runtime_error(loaded.error);
        levels.push_back(std::move(*loaded.level));
    }
    return levels;
}

}  // namespace bench
