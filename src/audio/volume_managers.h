#pragma once

#include <string_view>

#include "audio/sound_volume_manager.h"

namespace halfway {

// The three volume controls of the menu; they differ only in their settings.
class GlobalVolumeManager : public SoundVolumeManager {
public:
    static constexpr std::string_view kTypeName = "GlobalVolumeManager";
};

class MusicVolumeManager : public SoundVolumeManager {
public:
    static constexpr std::string_view kTypeName = "MusicVolumeManager";
};

class SFXVolumeManager : public SoundVolumeManager {
public:
    static constexpr std::string_view kTypeName = "SFXVolumeManager";
};

}  // namespace halfway
