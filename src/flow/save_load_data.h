#pragma once

#include <string>

namespace engine {
class PrefsStore;
}

namespace halfway {

// The one piece of real progress, the level to resume, and its translation
// to and from the level flow's current level. Everything is class-wide.
class SaveLoadData {
public:
    // The level value last saved or loaded; separate from the flow's own.
    static inline int currentLevel = 0;
    static inline const std::string s_keyCurrentLevel = "currentLevel";

    // Saves the level to resume; 999 stands for the current level. In
    // speedrun mode every save stores 0.
    static void SaveState(int overridingLevel);
    static void LoadState();
    static void ClearSave();
    static void Save();
    static void Load();
    // Unlocks level select for the rest of the process; stores nothing.
    static void CompletedGame();

private:
    // The active scene's store; null when no scene runs.
    static engine::PrefsStore* Store();
};

}  // namespace halfway
