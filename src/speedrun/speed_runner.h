#pragma once

#include <string>
#include <string_view>

#include "board/game_types.h"
#include "engine/event/connection.h"

namespace engine {
class TextLabel;
}

namespace halfway {

// Run and level timers and the stored best times of speedrun mode.
class SpeedRunner : public Component {
public:
    static constexpr std::string_view kTypeName = "SpeedRunner";

    // setTo

    // Seconds spent inside levels since the last reset.

    // Labels set by the scene.
    Ref<engine::TextLabel> text;  // the run timer
    Ref<engine::TextLabel> speedrunInfoText;
    // Shown only once a new best total time has been stored.
    Ref<engine::TextLabel> sentToLeaderboardMessage;
    Ref<engine::TextLabel> thisLevelBestTime;
    Ref<engine::TextLabel> thisLevelThisRunTime;
    Ref<engine::TextLabel> thisLevelBestTimeInfoText;
    Ref<engine::TextLabel> thisLevelThisRunTimeText;

    // The timers advance only while counting and not paused.
    bool countUpRunTime = false;
    bool pauseTimer = false;
    float currentLevelTime = 0.0f;

    void OnResetTimer();
    void OnLevelStart();
    void OnLevelComplete();
    void OnStopTimer();
    void OnStartTimer();
    void OnEndTimer();
    void OnPauseToggle(bool setTo);

    // "lbt_" and the current level index.
    std::string LevelBestKey() const;
    // mm:ss:ff (hundredths truncated, no hours); exactly 0 reads "-".
    static std::string FloatToMinutesSecondsMiliSeconds(float f);
    // mm:ss; exactly 0 reads "-".
    static std::string FloatToMinutesSeconds(float f);

    void UpdateTimeText();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void ShowLeaderboardMessage(bool shown);
    engine::Connection resetTimer_;
    engine::Connection levelStart_;
    engine::Connection levelComplete_;
    engine::Connection stopTimer_;
    engine::Connection startTimer_;
    engine::Connection endTimer_;
    engine::Connection pauseTimer_;
};

}  // namespace halfway
