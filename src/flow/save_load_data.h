#pragma once

#include <string>

#include "common/pref_keys.h"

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
    static inline const std::string s_keyCurrentLevel = std::string(prefkeys::kCurrentLevel);
    // Speedrun mode on: "spdrn" present. The normal saved level waits here
    // while it is on, since every save in that mode stores 0.
    static inline const std::string s_keySpeedrun = std::string(prefkeys::kSpeedrun);
    static inline const std::string s_keyLevelOutsideSpeedrun = std::string(prefkeys::kLevelOutsideSpeedrun);

    // Saves the level to resume; 999 stands for the current level. In
    // speedrun mode every save stores 0. Once a level's completion has been
    // saved, saving "the current level" stores nothing lower until the next
    // level starts.
    static void SaveState(int overridingLevel);
    static void LoadState();
    // The same, with the saved level checked against the level list: from 0
    // to `levelCount` (which means "all done"); anything else reads as 0 and
    // is named in the log.
    static void LoadState(int levelCount);
    static void ClearSave();
    static void Save();
    static void Load();
    // Unlocks level select for the rest of the process; stores nothing.
    static void CompletedGame();

    // The flow started a level: a completion saved earlier no longer holds
    // back saves of the current level.
    static void LevelStarted();
    // Switches speedrun mode, keeping the normal saved level aside while it
    // is on and bringing it back when it goes off. Writes the store.
    static void SwitchSpeedrun(engine::PrefsStore& store, bool on);
    // Deleting the save drops the normal level kept aside as well.
    static void ForgetLevelOutsideSpeedrun();

private:
    // The active scene's store; null when no scene runs.
    static engine::PrefsStore* Store();
    static void Load(int maxLevel);

    // The flow level whose completion was saved, and what it saved; -1: none.
    static inline int completedLevel_ = -1;
    static inline int completionSaved_ = 0;
};

}  // namespace halfway
