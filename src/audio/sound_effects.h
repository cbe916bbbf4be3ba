#pragma once

#include <string_view>

#include "board/game_types.h"
#include "board/sfx.h"
#include "engine/event/connection.h"

namespace engine {
class AudioSource;
}

namespace halfway {

// Plays the sound of each event of play: one source per SFX value, so a
// sound raised twice in a step is heard once, restarted.
class SoundEffects : public Component {
public:
    static constexpr std::string_view kTypeName = "SoundEffects";

    Ref<engine::AudioSource> armCutSource;
    Ref<engine::AudioSource> armDisappearSource;
    Ref<engine::AudioSource> blockPushSource;
    Ref<engine::AudioSource> buttomPressSource;
    Ref<engine::AudioSource> doorOpenSource;
    Ref<engine::AudioSource> endingClapSource;
    Ref<engine::AudioSource> endingJingleSource;
    Ref<engine::AudioSource> gameCompleteJingleSource;
    Ref<engine::AudioSource> handMoveSource;
    Ref<engine::AudioSource> handNotMoveSource;
    Ref<engine::AudioSource> restartSource;
    Ref<engine::AudioSource> undoSource;
    Ref<engine::AudioSource> wooshSource;

    // The field that plays `value`; null for a value outside the enum.
    Ref<engine::AudioSource>* SourceFor(SFX value);

    void OnPlaySFX(SFX value);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Connection playSFX_;
};

}  // namespace halfway
