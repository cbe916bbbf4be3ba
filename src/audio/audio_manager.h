#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "board/game_types.h"
#include "engine/event/connection.h"

namespace engine {
class AudioMixer;
class AudioSource;
class InputActionSet;
class TextLabel;
struct InputCallbackContext;
}  // namespace engine

namespace halfway {

// The music source, its fades and the player's mute toggle (the M key), which
// silences the music and every effect source at once.
class AudioManager : public Component {
public:
    static constexpr std::string_view kTypeName = "AudioManager";
    static constexpr std::string_view kMuteKey = "<Keyboard>/m";
    static constexpr float kLevelEndVolume = 0.2f;
    static constexpr float kFullVolume = 1.0f;
    static constexpr float kFadeSeconds = 1.0f;

    Ref<engine::TextLabel> muteText;
    Ref<engine::TextLabel> muteTextTitleScreen;
    std::vector<Ref<engine::AudioSource>> sfx;
    Ref<engine::AudioSource> musicSource;
    std::shared_ptr<engine::AudioMixer> musicMixer;

    bool mutedByPlayer = false;

    AudioManager();
    ~AudioManager() override;

    void OnMuteToggle();
    // The hands met: the music steps back for the jingle.
    void GameEndMute();
    void GameStartUnmute();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnMuteKey(const engine::InputCallbackContext&) { OnMuteToggle(); }
    void FadeMusic(float volume);

    std::unique_ptr<engine::InputActionSet> muteActions_;
    engine::Connection levelComplete_;
    engine::Connection unmute_;
    engine::Connection endJingleCompleteUnmute_;
    engine::Connection muteKey_;  // after muteActions_, so it goes first
};

}  // namespace halfway
