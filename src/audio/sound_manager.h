#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "audio/enum_value.h"
#include "audio/sound_bank.h"
#include "board/game_types.h"
#include "engine/event/connection.h"

namespace engine {
class AudioSource;
}

namespace halfway {

// Plays sounds and music named by an enumeration value from its sound banks.
// Every bank holding a pack of that name plays it.
class SoundManager : public Component {
public:
    static constexpr std::string_view kTypeName = "SoundManager";

    std::vector<std::shared_ptr<SoundBank>> soundBanks;
    // Effects overlap on it as one-shots.
    Ref<engine::AudioSource> sfxSource;
    // One music clip at a time.
    Ref<engine::AudioSource> musicSource;

    void OnPlaySound(const EnumValue& value);
    void OnPlayMusic(const EnumValue& value);
    // The first bank's pack for the value, or null.
    std::shared_ptr<SoundPack> GetSoundPack(const EnumValue& value) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Connection playSound_;
    engine::Connection playMusic_;
};

}  // namespace halfway
