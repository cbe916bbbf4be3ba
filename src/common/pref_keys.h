#pragma once

// Every key the game keeps in the preferences store, named once. The strings
// are the saved format: players' stored files hold them, so they never
// change. docs/saves.md is the player-facing list of the same keys (a test
// checks it names each one).

#include <string>
#include <string_view>

namespace halfway::prefkeys {

// int, 0 to the number of levels (that number: the game was completed); missing: 0.
inline constexpr std::string_view kCurrentLevel = "currentLevel";
// Presence: speedrun mode is on while the key exists, whatever its value.
inline constexpr std::string_view kSpeedrun = "spdrn";
// int, 1 or more: the normal saved level, kept aside while speedrun mode is on.
inline constexpr std::string_view kLevelOutsideSpeedrun = "currentLevelOutsideSpeedrun";
// float seconds, 0 to 1,000,000: best time of a whole speedrun; missing: no record.
inline constexpr std::string_view kBestTime = "best_time";
// Presence: particle effects off.
inline constexpr std::string_view kParticlesDisabled = "particlesDisabled";
// Presence (written as int 1): background animation off.
inline constexpr std::string_view kBackgroundAnimDisabled = "backgroundAnimDisabled";
// Presence (written as int 1): vibration off.
inline constexpr std::string_view kVibrationDisabled = "vibrationDisabled";

// float, linear 0 to 1; each is also its mixer parameter's name. Missing:
// written back with the default, 0.7 for the effects and 0.8 for the others.
inline constexpr std::string_view kMasterVolume = "_Vol";
inline constexpr std::string_view kMusicVolume = "music_vol";
inline constexpr std::string_view kEffectsVolume = "sfx_vol";

// Per level, followed by the decimal level index (level 12: "lbt_12").
// float seconds, 0 to 1,000,000: the level's best speedrun time; missing: "-".
inline constexpr std::string_view kLevelBestTimePrefix = "lbt_";
// int, 0 or more: the fewest steps the level was solved in; missing: no record.
inline constexpr std::string_view kLevelBestMovesPrefix = "lbm_";

inline std::string LevelBestTime(int level) { return std::string(kLevelBestTimePrefix) + std::to_string(level); }
inline std::string LevelBestMoves(int level) { return std::string(kLevelBestMovesPrefix) + std::to_string(level); }

// Every fixed key and every prefix, for checks over the whole set.
inline constexpr std::string_view kFixed[] = {
    kCurrentLevel,           kSpeedrun,          kLevelOutsideSpeedrun, kBestTime,    kParticlesDisabled,
    kBackgroundAnimDisabled, kVibrationDisabled, kMasterVolume,         kMusicVolume, kEffectsVolume};
inline constexpr std::string_view kPrefixes[] = {kLevelBestTimePrefix, kLevelBestMovesPrefix};

}  // namespace halfway::prefkeys
