#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/enum_value.h"
#include "audio/sound_pack.h"

namespace halfway {

enum class TargetAudioSource { SFX = 0, MUSIC = 1 };

// A list of sound packs, looked up by the name of an enumeration value.
class SoundBank {
public:
    std::vector<std::shared_ptr<SoundPack>> soundPacks;
    // Which enumeration names this bank's sounds; for authoring only.
    std::string soundBankEnumName = "E_SoundBank";
    // Whether it holds effects or music; reported, never consulted to play.
    TargetAudioSource targetAudioSource = TargetAudioSource::SFX;

    // The first pack named exactly like the value, or null.
    std::shared_ptr<SoundPack> GetSound(const EnumValue& value) const;
    TargetAudioSource GetTargetAudioSource() const { return targetAudioSource; }
};

}  // namespace halfway
