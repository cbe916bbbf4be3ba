#pragma once

#include <string_view>

#include "audio/enum_value.h"
#include "board/game_types.h"

namespace halfway {

// Plays sounds and music named by an enumeration value from its sound banks.
class SoundManager : public Component {
public:
    static constexpr std::string_view kTypeName = "SoundManager";

    static inline GameEvent<EnumValue> PlaySound;
    static inline GameEvent<EnumValue> PlayMusic;
};

}  // namespace halfway
