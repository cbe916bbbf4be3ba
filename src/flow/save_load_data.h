#pragma once

#include <string>

#include "common/pref_keys.h"

namespace engine {
class PrefsStore;
class Scene;
}  // namespace engine

namespace halfway {

// The one piece of real progress, the level to resume, and its translation
// to and from the level flow's current level, in the scene's store and its
// game's context.
class SaveLoadData {
public:
    static inline const std::string s_keyCurrentLevel = std::string(prefkeys::kCurrentLevel);
    // Speedrun mode on: "spdrn" present. The normal saved level waits here
    // while it is on, since every save in that mode stores 0.
    static inline const std::string s_keySpeedrun = std::string(prefkeys::kSpeedrun);
    static inline const std::string s_keyLevelOutsideSpeedrun = std::string(prefkeys::kLevelOutsideSpeedrun);

    // Saves the level to resume; 999 stands for the current level. In
    // speedrun mode every save stores 0. Once a level's completion has been
    // saved, saving "the current level" stores nothing lower until the next
    // level starts.
    static void SaveState(engine::Scene& scene, int overridingLevel);
    static void LoadState(engine::Scene& scene);
    // The same, with the saved level checked against the level list: from 0
    // to `levelCount` (which means "all done"); anything else reads as 0 and
    // is named in the log.
    static void LoadState(engine::Scene& scene, int levelCount);
    static void ClearSave(engine::Scene& scene);
    static void Save(engine::Scene& scene);
    static void Load(engine::Scene& scene);
    // Unlocks level select for the rest of the process; stores nothing.
    static void CompletedGame(engine::Scene& scene);

    // The flow started a level: a completion saved earlier no longer holds
    // back saves of the current level.
    static void LevelStarted(engine::Scene& scene);
    // Hears the undo list's saves in this scene from now on (once is enough).
    static void ListenToRules(engine::Scene& scene);
    // Switches speedrun mode, keeping the normal saved level aside while it
    // is on and bringing it back when it goes off. Writes the store.
    static void SwitchSpeedrun(engine::PrefsStore& store, bool on);
    // Deleting the save drops the normal level kept aside as well.
    static void ForgetLevelOutsideSpeedrun(engine::Scene& scene);

private:
    static void Load(engine::Scene& scene, int maxLevel);
};

}  // namespace halfway
