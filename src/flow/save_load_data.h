#pragma once

#include <string>

namespace halfway {

// The saved level to resume, and its translation to the level flow's own.
class SaveLoadData {
public:
    // The level value last saved or loaded; separate from the flow's own.
    static inline int currentLevel = 0;
    static inline const std::string s_keyCurrentLevel = "currentLevel";
};

}  // namespace halfway
