#include "speedrun/speed_runner.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "board/game_context.h"
#include "common/pref_keys.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text_label.h"

namespace halfway {
namespace {

constexpr std::string_view kSpeedrunKey = prefkeys::kSpeedrun;
const std::string kBestTimeKey(prefkeys::kBestTime);
constexpr const char* kSpeedrunNotice = "progress not saved \n in speedrun mode";
// A stored time past this (over eleven days) is no time anyone ran; it reads as no record.
constexpr float kLongestTime = 1.0e6f;
// Past this the display would overflow its milliseconds; nothing real gets there.
constexpr float kLongestShown = 1.0e9f;

// The best time stored under `key`, if it holds a sane one.
std::optional<float> StoredTime(const engine::PrefsStore& prefs, const std::string& key) {
    return prefs.CheckedFloat(key, 0.0f, kLongestTime);
}

void SetText(const Ref<engine::TextLabel>& label, std::string value) {
    if (engine::TextLabel* l = label.Get()) l->text = std::move(value);
}

// Nearest whole millisecond, halves away from zero. Signs are dropped, as the
// display has none.
std::int64_t WholeMilliseconds(float seconds) {
    return std::llabs(std::llround(static_cast<double>(seconds) * 1000.0));
}

}  // namespace

void SpeedRunner::OnEnable() {
    resetTimer_ = engine::Connect<&SpeedRunner::OnResetTimer>(Game(*this).speedRunner.ResetTimer, this);
    levelStart_ = engine::Connect<&SpeedRunner::OnLevelStart>(Game(*this).speedRunner.LevelStart, this);
    levelComplete_ = engine::Connect<&SpeedRunner::OnLevelComplete>(Game(*this).speedRunner.LevelComplete, this);
    stopTimer_ = engine::Connect<&SpeedRunner::OnStopTimer>(Game(*this).speedRunner.StopTimer, this);
    startTimer_ = engine::Connect<&SpeedRunner::OnStartTimer>(Game(*this).speedRunner.StartTimer, this);
    endTimer_ = engine::Connect<&SpeedRunner::OnEndTimer>(Game(*this).speedRunner.EndTimer, this);
    pauseTimer_ = engine::Connect<&SpeedRunner::OnPauseToggle>(Game(*this).speedRunner.PauseTimer, this);
}

void SpeedRunner::OnDisable() {
    resetTimer_ = {};
    levelStart_ = {};
    levelComplete_ = {};
    stopTimer_ = {};
    startTimer_ = {};
    endTimer_ = {};
    pauseTimer_ = {};
}

void SpeedRunner::Start() {
    // Decided once: nothing in the game writes the key while a scene runs.
    Game(*this).speedRunner.speedRunning = GetScene().Prefs().HasKey(kSpeedrunKey);
    OnResetTimer();
    SetText(text, "");
    SetText(speedrunInfoText, Game(*this).speedRunner.speedRunning ? kSpeedrunNotice : "");
    SetText(thisLevelBestTimeInfoText, "");
    SetText(thisLevelThisRunTimeText, "");
    SetText(thisLevelBestTime, "");
    SetText(thisLevelThisRunTime, "");
    ShowLeaderboardMessage(false);
}

void SpeedRunner::Update() {
    if (!countUpRunTime || pauseTimer) return;
    const float dt = Time().DeltaTime();
    Game(*this).speedRunner.totalRunTime += dt;
    currentLevelTime += dt;
    UpdateTimeText();
}

void SpeedRunner::UpdateTimeText() {
    if (!Game(*this).speedRunner.speedRunning) return;
    SetText(text, FloatToMinutesSecondsMiliSeconds(Game(*this).speedRunner.totalRunTime));
    SetText(thisLevelThisRunTime, FloatToMinutesSecondsMiliSeconds(currentLevelTime));
}

void SpeedRunner::OnResetTimer() {
    Game(*this).speedRunner.totalRunTime = 0.0f;
    SetText(text, "");
    ShowLeaderboardMessage(false);
}

void SpeedRunner::OnLevelStart() {
    if (!Game(*this).speedRunner.speedRunning) return;
    currentLevelTime = 0.0f;
    SetText(thisLevelBestTime,
            FloatToMinutesSecondsMiliSeconds(StoredTime(GetScene().Prefs(), LevelBestKey()).value_or(0.0f)));
    SetText(thisLevelThisRunTimeText, "");
    SetText(thisLevelBestTimeInfoText, fmt::format("level {0} best time", Game(*this).levelController.currentLevel));
    countUpRunTime = true;
}

void SpeedRunner::OnLevelComplete() {
    if (!Game(*this).speedRunner.speedRunning) return;
    countUpRunTime = false;
    engine::PrefsStore& prefs = GetScene().Prefs();
    const std::string key = LevelBestKey();
    // A tie keeps the old record; a stored value that is no time is no record.
    const std::optional<float> best = StoredTime(prefs, key);
    if (!best || currentLevelTime < *best) prefs.SetFloat(key, currentLevelTime);
    SetText(thisLevelBestTime, FloatToMinutesSecondsMiliSeconds(StoredTime(prefs, key).value_or(0.0f)));
}

void SpeedRunner::OnStopTimer() { countUpRunTime = false; }

void SpeedRunner::OnStartTimer() { countUpRunTime = true; }

void SpeedRunner::OnPauseToggle(bool setTo) { pauseTimer = setTo; }

void SpeedRunner::OnEndTimer() {
    engine::PrefsStore& prefs = GetScene().Prefs();
    const std::optional<float> best = StoredTime(prefs, kBestTimeKey);
    if (best && *best <= Game(*this).speedRunner.totalRunTime) return;
    prefs.SetFloat(kBestTimeKey, Game(*this).speedRunner.totalRunTime);
    // A finished run's record is worth a write of its own.
    prefs.Save();
    ShowLeaderboardMessage(true);
}

std::string SpeedRunner::LevelBestKey() const {
    return prefkeys::LevelBestTime(Game(*this).levelController.currentLevel);
}

std::string SpeedRunner::FloatToMinutesSecondsMiliSeconds(float f) {
    // A time that is not finite, or absurdly long, is a bug upstream; show it as no time.
    if (f == 0.0f || !std::isfinite(f) || std::fabs(f) > kLongestShown) return "-";
    const std::int64_t ms = WholeMilliseconds(f);
    return fmt::format("{0:02}:{1:02}:{2:02}", ms / 60000 % 60, ms / 1000 % 60, ms % 1000 / 10);
}

std::string SpeedRunner::FloatToMinutesSeconds(float f) {
    if (f == 0.0f || !std::isfinite(f) || std::fabs(f) > kLongestShown) return "-";
    const std::int64_t ms = WholeMilliseconds(f);
    return fmt::format("{0:02}:{1:02}", ms / 60000 % 60, ms / 1000 % 60);
}

void SpeedRunner::ShowLeaderboardMessage(bool shown) {
    engine::TextLabel* label = sentToLeaderboardMessage.Get();
    if (label != nullptr && label->HasOwner()) label->Owner().SetActive(shown);
}

}  // namespace halfway
